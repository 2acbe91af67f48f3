// The small pieces around the driving view and the result stage: the wrong-way arrow, the
// minimap's camera and the theme of the result stage.
#include "core/GameEnums.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Simulation.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "race/DirectionArrow.h"
#include "race/Minimap.h"
#include "race/ResultBlockThemeSelector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Korvane::Tests {
namespace {

// Builds small object trees by hand, runs a bare simulation for a step or two where a component
// needs frames, and reads back active flags and transforms. No room, scene file or content pack
// takes part. Tests create objects through Make, which records just the parentless ones; TearDown
// destroys those roots and puts the global theme back to City, so a theme set by one test doesn't
// reach the next.
class RaceSceneryTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (platform::GameObject* object : made)
            platform::GameObject::Destroy(object);
        sim.Step();
        GameEnums::themeType = ThemeType::City;
    }
    platform::GameObject* Make(const char* name, platform::GameObject* parent = nullptr) {
        platform::GameObject* object = platform::GameObject::Create(name);
        // Children stay out of the list: TearDown destroys the root above them, and listing both
        // would destroy part of a tree twice.
        if (parent)
            object->transform().SetParent(&parent->transform(), false);
        else
            made.push_back(object);
        return object;
    }

    platform::Simulation sim;
    std::vector<platform::GameObject*> made;
};

struct TurnCase {
    float yaw;  ///< degrees the vehicle is turned from the road's direction
    bool arrow;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TurnCase; failures then name the angle instead of raw bytes.
void PrintTo(const TurnCase& c, std::ostream* out) {
    *out << c.yaw << " degrees";
}

class WrongWayTest : public RaceSceneryTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(WrongWayTest, TheArrowShowsOnlyWhileTheVehicleFacesBackwards) {
    platform::GameObject* camera = Make("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<platform::Camera>();
    camera->transform().SetPosition({0, 4, -20});
    platform::GameObject* car = Make("Car");
    car->transform().SetPosition({0, 0, 10});
    car->transform().SetRotation(platform::Quaternion::Euler(0, GetParam().yaw, 0));
    platform::GameObject* holder = Make("Direction", car);
    platform::GameObject* arrow = Make("Arrow", holder);
    arrow->transform().localPosition = {0, 2, 0};
    // The test hands the component no reference to the arrow or the camera, so the child and the
    // tagged camera are in place before it is added.
    holder->AddComponent<DirectionArrow>();
    sim.Step(2);
    EXPECT_EQ(arrow->activeSelf(), GetParam().arrow);
    // The holder points down the road whatever the car does.
    EXPECT_NEAR(holder->transform().forward().z, 1, 1e-3f);
    if (GetParam().arrow) {
        const platform::Vector3 toCamera =
            (camera->transform().position() - arrow->transform().position()).Normalized();
        // The arrow stands at (0, 2, 10), so the camera lies 30 back and 2 up. An arrow turned
        // level towards it would reach only 30 / sqrt(904), about 0.998, and fail: it has to tilt
        // up as well.
        EXPECT_GT(platform::Vector3::Dot(arrow->transform().forward(), toCamera), 0.999f);
    }
}

// The switch lies between 95 and 120 degrees on either side, not at 90: a bare check for a
// negative forward z would already show the arrow at 95.
INSTANTIATE_TEST_SUITE_P(Turns, WrongWayTest,
                         ::testing::Values(TurnCase{0, false}, TurnCase{90, false},
                                           TurnCase{-90, false}, TurnCase{180, true},
                                           TurnCase{120, true}, TurnCase{-120, true},
                                           TurnCase{95, false}));

TEST_F(RaceSceneryTest, TheMinimapHangsOverThePlayerLookingDownWithItsHeading) {
    platform::GameObject* minimapCamera = Make("Minimap");
    minimapCamera->transform().SetPosition({0, 80, 0});
    auto* minimap = minimapCamera->AddComponent<Minimap>();
    // Without a player the camera must keep its place.
    sim.Step();
    EXPECT_EQ(minimapCamera->transform().position(), (platform::Vector3{0, 80, 0}));

    platform::GameObject* bike = Make("Bike");
    bike->transform().SetPosition({3, 1.5f, 250});
    // Pitch and roll are there to prove that only the yaw of 30 reaches the map.
    bike->transform().SetRotation(platform::Quaternion::Euler(10, 30, 5));
    minimap->SetLocalPlayer(bike);
    sim.Step();
    // x and z come from the bike, while the height stays the camera's own 80 rather than 80 plus
    // the bike's 1.5.
    EXPECT_EQ(minimapCamera->transform().position(), (platform::Vector3{3, 80, 250}));
    const platform::Vector3 euler = minimapCamera->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 90, 0.1f);
    EXPECT_NEAR(minimapCamera->transform().forward().y, -1, 1e-3f);
    // Turned with the heading: its screen's up is the bike's forward on the ground.
    const platform::Vector3 up = minimapCamera->transform().up();
    // Looking straight down, forward has no heading, so it is read from up: (0.5, 0.866) in x and
    // z gives 30 degrees.
    EXPECT_NEAR(std::atan2(up.x, up.z) * 57.29578f, 30, 0.5f);
}

TEST_F(RaceSceneryTest, TheResultStageShowsTheSceneryOfTheRacesThemeOnly) {
    // Each number is an index into blocks below; 7 has no block of its own and must fall back to
    // City.
    const std::vector<std::pair<ThemeType, int>> cases{{ThemeType::City, 0},
                                                       {ThemeType::Forest, 1},
                                                       {ThemeType::Snow, 2},
                                                       {ThemeType::Desert, 3},
                                                       {static_cast<ThemeType>(7), 0}};
    for (const auto& [theme, expected] : cases) {
        GameEnums::themeType = theme;
        platform::GameObject* stage = Make("Stage");
        // Kept inactive until the theme and all four blocks are set, so the selector doesn't start
        // on null pointers.
        stage->SetActive(false);
        std::vector<platform::GameObject*> blocks{Make("City", stage), Make("Forest", stage),
                                                  Make("Snow", stage), Make("Desert", stage)};
        auto* selector = stage->AddComponent<ResultBlockThemeSelector>();
        selector->CityThemeBlock = blocks[0];
        selector->ForestThemeBlock = blocks[1];
        selector->SnowThemeBlock = blocks[2];
        selector->DesertThemeBlock = blocks[3];
        // No simulation step follows, so the choice has to be made during this call.
        stage->SetActive(true);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(blocks[static_cast<size_t>(i)]->activeSelf(), i == expected)
                << static_cast<int>(theme) << " " << blocks[static_cast<size_t>(i)]->name;
    }
}

}  // namespace
}  // namespace Korvane::Tests
