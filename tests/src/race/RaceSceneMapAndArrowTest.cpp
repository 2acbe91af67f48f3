// The minimap and the wrong-way arrow as the race and practice scenes build them: the minimap's
// camera follows the player's own vehicle and draws into its frame on the in-race screen with
// the vehicles near it in view and the heading up, and goes with that screen; every raced
// vehicle carries an arrow that shows only while the vehicle faces backwards.
#include "platform/engine/DataFolder.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/PrefabLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/widgets/UiLayout.h"
#include "platform/widgets/UiSystem.h"
#include "race/BikePracticeManager.h"
#include "race/CarPracticeManager.h"
#include "race/DirectionArrow.h"
#include "race/Minimap.h"
#include "race/PracticeMode.h"
#include "src/race/BikeRaceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace Korvane::Tests {
namespace {

constexpr const char* MAP_FRAME = "GameplayScreen/Content/MinimapView";

class RaceSceneMapAndArrowTest : public BikeRaceFixture {
protected:
    void SetUp() override {
        BikeRaceFixture::SetUp();
        for (const char* scene : {"CarPractice", "BikePractice"})
            ASSERT_TRUE(platform::SceneFiles::Register(sim.engine(), scene));
    }
    void TearDown() override {
        BikeRaceFixture::TearDown();
        GameEnums::raceItem = RaceItem::PlayWithMoney;
    }

    static platform::Camera* MapCamera() {
        platform::GameObject* object = platform::GameObject::Find(Minimap::OBJECT_NAME);
        return object ? object->GetComponent<platform::Camera>() : nullptr;
    }
    /// Where a world point lands in the minimap's frame, in pixels from its lower left.
    platform::Vector3 OnMap(platform::Vector3 world, const platform::Rect& area) const {
        return MapCamera()->WorldToScreenPoint(world, area.size());
    }

    /// The map follows `own`, fills its frame in the screen's lower right corner, has `own` in
    /// its middle with its heading up, and shows every one of `vehicles`.
    void ExpectMapShows(platform::GameObject& own,
                        const std::vector<platform::GameObject*>& vehicles) {
        platform::GameObject* object = platform::GameObject::Find(Minimap::OBJECT_NAME);
        ASSERT_NE(object, nullptr);
        auto* minimap = object->GetComponent<Minimap>();
        ASSERT_NE(minimap, nullptr);
        ASSERT_NE(MapCamera(), nullptr);
        EXPECT_EQ(minimap->localPlayer, &own);
        EXPECT_NE(MapCamera(), platform::Camera::Main());
        // Each vehicle's marker shows on the map only, never in the driving view.
        EXPECT_TRUE(MapCamera()->DrawsLayer(TrackLayers::MAP_ICON));
        EXPECT_FALSE(platform::Camera::Main()->DrawsLayer(TrackLayers::MAP_ICON));
        for (platform::GameObject* vehicle : vehicles) {
            bool marked = false;
            for (auto* mesh : vehicle->GetComponentsInChildren<platform::MeshRenderer>())
                marked = marked || mesh->gameObject().layer == TrackLayers::MAP_ICON;
            EXPECT_TRUE(marked) << vehicle->name;
        }
        sim.Step(2);
        const platform::Vector2 screen = ui.screen().size();
        const auto area = MapCamera()->ScreenArea(screen);
        ASSERT_TRUE(area.has_value());
        platform::GameObject* frame = platform::GameObject::Find(MAP_FRAME);
        ASSERT_NE(frame, nullptr);
        const platform::Rect bounds = platform::UiLayout::PlacementOf(*frame)->ScreenBounds();
        EXPECT_NEAR(area->x, bounds.x, 1);
        EXPECT_NEAR(area->width, bounds.width, 1);
        EXPECT_GT(area->x, screen.x / 2);
        EXPECT_LT(area->y + area->height, screen.y / 4);
        EXPECT_GT(area->width * area->height, 150 * 150);

        const platform::Vector3 centre = OnMap(own.transform().position(), *area);
        EXPECT_NEAR(centre.x, area->width / 2, 1);
        EXPECT_NEAR(centre.y, area->height / 2, 1);
        const platform::Vector3 ahead =
            OnMap(own.transform().position() + own.transform().forward() * 5, *area);
        EXPECT_GT(ahead.y, centre.y + 10);
        EXPECT_NEAR(ahead.x, centre.x, 2);
        for (platform::GameObject* vehicle : vehicles) {
            const platform::Vector3 at = OnMap(vehicle->transform().position(), *area);
            EXPECT_GT(at.x, 0) << vehicle->name;
            EXPECT_LT(at.x, area->width) << vehicle->name;
            EXPECT_GT(at.y, 0) << vehicle->name;
            EXPECT_LT(at.y, area->height) << vehicle->name;
        }
    }

    /// The vehicle's arrow: hidden facing down the road, shown and turned to the camera facing
    /// up it, and its holder always pointing down the road.
    void ExpectWrongWayArrow(platform::GameObject& vehicle) {
        auto* arrow = vehicle.GetComponentInChildren<DirectionArrow>(true);
        ASSERT_NE(arrow, nullptr) << vehicle.name;
        ASSERT_NE(arrow->childObj, nullptr);
        const platform::Vector3 at = vehicle.transform().position();
        struct Turn {
            float yaw;
            bool shown;
        };
        for (const Turn turn :
             {Turn{180, true}, Turn{0, false}, Turn{90, false}, Turn{-150, true}}) {
            vehicle.transform().SetPosition(at);
            vehicle.transform().SetRotation(platform::Quaternion::Euler(0, turn.yaw, 0));
            sim.Step();
            EXPECT_EQ(arrow->childObj->activeSelf(), turn.shown) << turn.yaw << " degrees";
            EXPECT_NEAR(arrow->transform().forward().z, 1, 1e-3f) << turn.yaw << " degrees";
            if (!turn.shown) continue;
            const platform::Vector3 toCamera = (platform::Camera::Main()->transform().position() -
                                                arrow->childObj->transform().position())
                                                   .Normalized();
            EXPECT_GT(platform::Vector3::Dot(arrow->childObj->transform().forward(), toCamera),
                      0.97f);
        }
        vehicle.transform().SetRotation(platform::Quaternion::Identity());
        sim.Step();
    }

    platform::GameObject* Other(const platform::GameObject& own) const {
        for (platform::GameObject* object : platform::GameObject::FindGameObjectsWithTag("Player"))
            if (object != &own) return object;
        return nullptr;
    }

    platform::UiSystem ui{sim.engine()};
};

TEST_F(RaceSceneMapAndArrowTest, TheCarRaceMapFollowsTheOwnCarWithBothCarsInView) {
    JoinRoom();
    LoadRaceScene();
    platform::CarController* car = DriveLocalCar(0);
    ASSERT_NE(car, nullptr);
    PeerArrives();
    ASSERT_TRUE(Until([&] { return Other(car->gameObject()) != nullptr; }));
    ExpectMapShows(car->gameObject(), {&car->gameObject(), Other(car->gameObject())});
    ExpectWrongWayArrow(car->gameObject());
}

TEST_F(RaceSceneMapAndArrowTest, TheBikeRaceMapFollowsTheOwnBikeWithBothBikesInView) {
    JoinBikeRoom(true);
    LoadBikeScene();
    platform::BikeController* bike = RideLocalBike(0);
    ASSERT_NE(bike, nullptr);
    PeerRides();
    ExpectMapShows(bike->gameObject(), {&bike->gameObject(), &Bike(false)->gameObject()});
    ExpectWrongWayArrow(bike->gameObject());
}

struct PracticeCase {
    VehicleType vehicle;
    const char* scene;
};
void PrintTo(const PracticeCase& c, std::ostream* out) {
    *out << c.scene;
}

class PracticeMapAndArrowTest : public RaceSceneMapAndArrowTest,
                                public ::testing::WithParamInterface<PracticeCase> {};

TEST_P(PracticeMapAndArrowTest, ThePracticeMapFollowsTheVehicleUntilTheWinnerScreenCoversIt) {
    GameEnums::raceItem = RaceItem::Practice;
    GameEnums::vehicleType = GetParam().vehicle;
    platform::SceneManager::Get().LoadScene(GetParam().scene);
    sim.Step(2);
    platform::GameObject* practice = platform::GameObject::Find("Practice");
    ASSERT_NE(practice, nullptr);
    auto* carManager = practice->GetComponent<CarPracticeManager>();
    auto* bikeManager = practice->GetComponent<BikePracticeManager>();
    PracticeManager* manager = carManager ? static_cast<PracticeManager*>(carManager) : bikeManager;
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(WallUntil([&] { return manager->HasStarted(); }));
    platform::GameObject* vehicle =
        carManager ? &carManager->newVehicle->gameObject() : &bikeManager->newVehicle->gameObject();
    ExpectMapShows(*vehicle, {vehicle});
    ExpectWrongWayArrow(*vehicle);

    auto* driver = vehicle->AddComponent<platform::AutoDriver>();
    driver->roadLayers = TrackLayers::RoadMask();
    ASSERT_TRUE(Until([&] { return ShownScreen() == "WinnerScreen"; }, 120));
    sim.Step(2);
    EXPECT_FALSE(MapCamera()->ScreenArea(ui.screen().size()).has_value());
    if (carManager) {
        // On the winner's stage the practice car shows no arrow, whichever way it stands.
        auto* arrow = vehicle->GetComponentInChildren<DirectionArrow>(true);
        ASSERT_NE(arrow, nullptr);
        EXPECT_FALSE(arrow->gameObject().ActiveInHierarchy());
    }
}

// Every vehicle a race spawns, built in or from the packs, carries the arrow (a practice puts
// it on its vehicle, see above).
TEST_F(RaceSceneMapAndArrowTest, EveryRacedVehicleTemplateCarriesAWrongWayArrow) {
    const std::string folder = "vehicles/network";
    int templates = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::DataFolder::ContentRoot() / folder)) {
        const std::string path = folder + "/" + entry.path().filename().string();
        auto loaded = platform::PrefabLibrary::Default().Load(path);
        ASSERT_TRUE(loaded.Ok()) << path << ": " << loaded.Error();
        platform::GameObject* made = platform::Instantiate(*loaded.Value());
        ASSERT_NE(made, nullptr) << path;
        auto* arrow = made->GetComponentInChildren<DirectionArrow>(true);
        EXPECT_TRUE(arrow && arrow->childObj && &arrow->transform() != &made->transform()) << path;
        platform::GameObject::Destroy(made);
        ++templates;
    }
    sim.Step();
    EXPECT_GT(templates, 0);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, PracticeMapAndArrowTest,
                         ::testing::Values(PracticeCase{VehicleType::Car, "CarPractice"},
                                           PracticeCase{VehicleType::Bike, "BikePractice"}));

}  // namespace
}  // namespace Korvane::Tests
