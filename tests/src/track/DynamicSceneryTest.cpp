// Scenery that reacts to the local vehicle, obstacles scattered along a chunk and the world's
// sway.
#include "core/CommanTickManager/ProcessingUpdate.h"
#include "core/GameEnums.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/vehicles/BikeController.h"
#include "src/track/ChunkFixture.h"
#include "track/BlockGenerator.h"
#include "track/CurveModifier.h"
#include "track/DynamicTree.h"
#include "track/DynamicTumbleWeed.h"
#include "track/Obstacle.h"
#include "track/ObstaclesController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using track_test::ChunkWorld;

// Each test gets a fresh fixture and with it a fresh world, but raceItem is a static that outlives
// both. It is therefore set to Practice before and after each test, so the test that switches to
// QuickRace can't change the outcome of a later one.
class SceneryTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.sim.engine().MakeCurrent();
        // Created before any scenery, because scenery counts itself in this manager's countTicks
        // while it is enabled.
        platform::GameObject::Create("Ticks")->AddComponent<CommanTickManager::ProcessingUpdate>();
        Korvane::GameEnums::raceItem = Korvane::RaceItem::Practice;
    }
    void TearDown() override { Korvane::GameEnums::raceItem = Korvane::RaceItem::Practice; }

    // The vehicle is a bare object that stays where the test puts it; the scenery recognises it by
    // its "Player" tag.
    platform::GameObject* Vehicle(float z) {
        auto* vehicle = platform::GameObject::Create("Vehicle");
        vehicle->tag = "Player";
        vehicle->transform().localPosition = {0, 0.5f, z};
        return vehicle;
    }
    // The tree stands 9 units to the side of the vehicle's line at x = 0, with a trigger distance
    // of 10 and a fall that ends at 80 degrees.
    Korvane::DynamicTree* Tree(float z) {
        auto* tree = platform::GameObject::Create("Tree");
        tree->transform().localPosition = {-9, 0, z};
        auto* dynamic = tree->AddComponent<Korvane::DynamicTree>();
        dynamic->playerDistance = 10;
        dynamic->finalRotation = 80;
        return dynamic;
    }
    /// Frames in which the tree's fall was running while `vehicle` drove from `from` to `to`.
    int DriveFramesFalling(platform::GameObject* vehicle, Korvane::DynamicTree* tree, float from,
                           float to) {
        int falling = 0;
        const float step = from < to ? 1.0f : -1.0f;  // 60 units a second
        // Multiplying by the step's sign lets one condition serve both directions. The end is left
        // out: 0 to 200 runs 200 frames at z = 0 to 199, and 200 to 0 runs 200 frames at z = 200
        // to 1.
        for (float z = from; (to - z) * step > 0; z += step) {
            vehicle->transform().localPosition.z = z;
            world.sim.Step();
            // Sampled after the step, so the frame that starts the fall counts and the frame that
            // finishes it does not.
            falling += tree->IsTaskRunning(tree->rotationDescr) ? 1 : 0;
        }
        return falling;
    }

    ChunkWorld world;
};

// The first pass has to be long enough for the whole fall: it starts at about z = 90, which leaves
// over 100 frames of driving for the 90 that the fall takes. On the way back the count must be 0
// and the angle must still be 80, so neither a second fall nor a reset goes unnoticed.
TEST_F(SceneryTest, ATreePassedTwiceFallsOnlyOnce) {
    Korvane::DynamicTree* tree = Tree(100);
    world.sim.Step(5);  // no vehicle yet: nothing happens
    EXPECT_FALSE(tree->Started());
    platform::GameObject* vehicle = Vehicle(0);
    const int firstPass = DriveFramesFalling(vehicle, tree, 0, 200);
    EXPECT_NEAR(firstPass, 90, 2);  // 1.5 s of fall
    EXPECT_NEAR(tree->transform().localEulerAngles().z, 80, 0.01f);
    EXPECT_EQ(DriveFramesFalling(vehicle, tree, 200, 0), 0);
    EXPECT_NEAR(tree->transform().localEulerAngles().z, 80, 0.01f);
}

// The replica is created first and stands level with the tree, so a search that took the first
// tagged object, or the nearest one, could pick it. SetExternalControl(true) is what marks it as
// driven from elsewhere; the local vehicle keeps the controller's default.
TEST_F(SceneryTest, InAnOnlineRaceOnlyTheLocallyControlledVehicleFellsATree) {
    Korvane::GameEnums::raceItem = Korvane::RaceItem::QuickRace;
    Korvane::DynamicTree* tree = Tree(100);
    platform::GameObject* replica = Vehicle(100);
    replica->AddComponent<platform::BikeController>()->SetExternalControl(true);
    platform::GameObject* local = Vehicle(0);
    local->AddComponent<platform::BikeController>();
    world.sim.Step(30);
    EXPECT_FALSE(tree->Started()) << "the opponent's replica is beside the tree";
    EXPECT_EQ(tree->currentVehicle, local);
    // The gap along the road is now 5, inside the trigger distance of 10, although the straight
    // line to the tree at x = -9 is about 10.3.
    local->transform().localPosition.z = 95;
    world.sim.Step();
    EXPECT_TRUE(tree->Started());
}

// The vehicle stands still 20 units before the weed, which is close enough to start the roll. The
// way from x = -10 to 10 takes 3 seconds, about 6.7 units a second, so the tolerance of 0.3 at
// half time allows for less than three frames. After 3.1 seconds the roll is over.
TEST_F(SceneryTest, ATumbleweedRollsLinearlyToItsFinalPlaceOnce) {
    auto* weed = platform::GameObject::Create("Weed");
    weed->transform().localPosition = {-10, 0.5f, 100};
    auto* roll = weed->AddComponent<Korvane::DynamicTumbleWeed>();
    roll->finalPosition = {10, 0.5f, 100};
    Vehicle(80);
    world.sim.Simulate(1.5);
    EXPECT_NEAR(weed->transform().localPosition.x, 0, 0.3f);  // half way after half the time
    world.sim.Simulate(1.6);
    EXPECT_EQ(weed->transform().localPosition, roll->finalPosition);
    weed->transform().localPosition.x = -10;  // put back: it does not roll again
    world.sim.Simulate(1);
    EXPECT_FLOAT_EQ(weed->transform().localPosition.x, -10);
}

// The count is compared with its value after the tree was added, so the test does not depend on
// what else is registered. Enabling again must add exactly one entry, not a duplicate.
TEST_F(SceneryTest, DisabledSceneryLeavesTheTickManager) {
    Korvane::DynamicTree* tree = Tree(100);
    auto* manager = CommanTickManager::ProcessingUpdate::Instance();
    const int registered = manager->countTicks;
    tree->SetEnabled(false);
    EXPECT_EQ(manager->countTicks, registered - 1);
    tree->SetEnabled(true);
    EXPECT_EQ(manager->countTicks, registered);
}

struct ObstacleCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    float chunkLength;
    float zOffset;
};

class ObstaclesControllerTest : public ::testing::TestWithParam<ObstacleCase> {};

// Six obstacles under each of eight seeds give 48 placements per case. The obstacles start at x =
// 0 and y = 3, values that no check accepts, so one that was left unplaced fails.
TEST_P(ObstaclesControllerTest, ObstaclesLandAtXMinOrXMaxInsideTheChunksMargins) {
    const ObstacleCase& c = GetParam();
    std::string obstacles;
    for (int i = 0; i < 6; ++i)
        obstacles += fmt::format(
            R"({}{{"name": "O{}", "position": [0, 3, 50],
                "components": [{{"type": "Obstacle", "xMin": -4, "xMax": 4.5}}]}})",
            i ? ", " : "", i);
    const std::string row = fmt::format(
        R"({{"name": "Obstacles", "components": [{{"type": "ObstaclesController",
            "zOffset": {}}}], "children": [{}]}})",
        c.zOffset, obstacles);
    std::set<float> sides;
    std::set<float> zs;
    for (int seed = 1; seed <= 8; ++seed) {
        // Set before the chunk is built, because the placement depends on it. The world is new for
        // each seed, so nothing carries over from the previous round.
        Korvane::BlockGenerator::raceSeed = seed;
        ChunkWorld world;
        auto* chunk =
            world.Add(ChunkWorld::ChunkJson("C", 300, c.chunkLength, c.chunkLength / 2, row));
        world.sim.Step();
        // Long allows z from 310 to 390 and NoMargin from 300 to 330. For ShorterThanItsMargins
        // low is 310 and high is 302, so the range is empty and the obstacles must stand at 306.
        const float low = 300 + c.zOffset;
        const float high = 300 + c.chunkLength - c.zOffset;
        for (auto* obstacle : chunk->GetComponentsInChildren<Korvane::Obstacle>()) {
            const platform::Vector3 at = obstacle->transform().position();
            EXPECT_TRUE(at.x == -4 || at.x == 4.5f) << at.x;
            EXPECT_EQ(at.y, 0);
            if (low <= high) {
                EXPECT_GE(at.z, low);
                EXPECT_LE(at.z, high);
            } else {
                EXPECT_FLOAT_EQ(at.z, 300 + c.chunkLength / 2);  // too short: the middle
            }
            sides.insert(at.x);
            zs.insert(at.z);
        }
    }
    // Both sides have to turn up somewhere among the 48 placements; a single obstacle may land on
    // either.
    EXPECT_EQ(sides.size(), 2u);
    // Skipped for the short chunk, where all obstacles share the middle. Elsewhere more than 40 of
    // the 48 positions must differ, which leaves room for a few coincidences.
    if (c.chunkLength > 2 * c.zOffset) {
        EXPECT_GT(zs.size(), 40u);
    }
}

INSTANTIATE_TEST_SUITE_P(Chunks, ObstaclesControllerTest,
                         ::testing::Values(ObstacleCase{"Long", 100, 10},
                                           ObstacleCase{"NoMargin", 30, 0},
                                           ObstacleCase{"ShorterThanItsMargins", 12, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// Obstacles collide: the two players of a race must meet them in the same places, whatever
// else either client drew from the shared generator.
TEST(ObstaclesPlacement, SameRaceSeedSamePlacesWhateverElseWasDrawn) {
    const std::string row =
        R"({"name": "Obstacles", "components": [{"type": "ObstaclesController", "zOffset": 5}],
            "children": [{"name": "A", "components": [{"type": "Obstacle", "xMin": -4, "xMax": 4}]},
                         {"name": "B", "components": [{"type": "Obstacle", "xMin": -3, "xMax": 3}]}]})";
    // Builds a whole world, lets one frame place the obstacles and returns copies of their
    // positions, which stay valid after the world is gone. otherDraws is not a count: it reseeds
    // the shared generator, which puts that generator in a different state, as other draws would.
    auto place = [&](int raceSeed, uint32_t otherDraws, float chunkZ) {
        Korvane::BlockGenerator::raceSeed = raceSeed;
        Korvane::Helper::Reseed(otherDraws);
        ChunkWorld world;
        auto* chunk = world.Add(ChunkWorld::ChunkJson("C", chunkZ, 100, 50, row));
        world.sim.Step();
        std::vector<platform::Vector3> at;
        for (auto* obstacle : chunk->GetComponentsInChildren<Korvane::Obstacle>())
            at.push_back(obstacle->transform().position());
        return at;
    };
    const auto first = place(77, 1, 300);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(place(77, 999, 300), first);
    EXPECT_NE(place(78, 1, 300), first);
    EXPECT_NE(place(77, 1, 400), first);  // another block of the same road
}

struct SwayCase {
    float lacunarity, persistance;
    int noiseIteration;
    double seconds;
    float x, y;  ///< expected direction
};

class CurveModifierTest : public ::testing::TestWithParam<SwayCase> {};

// The modifier is a plain local without a game object, so the direction has to follow from its
// fields and the given time alone.
TEST_P(CurveModifierTest, TheSwayFollowsTheSquaredNoise) {
    const SwayCase& c = GetParam();
    Korvane::CurveModifier curve;
    curve.lacunarity = c.lacunarity;
    curve.persistance = c.persistance;
    curve.noiseIteration = c.noiseIteration;
    const platform::Vector2 direction = curve.DirectionAt(c.seconds);  // speed 1.5
    EXPECT_NEAR(direction.x, c.x, 1e-5f);
    EXPECT_NEAR(direction.y, c.y, 1e-5f);
}

// With t = seconds / 1.5, x is persistance * sin(lacunarity * t) and y is persistance *
// cos(lacunarity * (t + 1)), hence 1.4 and 2.1 in the first case. Each iteration squares both
// factors: two of them turn 0.7 into 0.2401 and 0.3 into 0.0081.
INSTANTIATE_TEST_SUITE_P(Noise, CurveModifierTest,
                         ::testing::Values(
                             // Iteration 0: lacunarity and persistance as given; t = 3 / 1.5 = 2.
                             SwayCase{0.7f, 0.3f, 0, 3, 0.3f * std::sin(1.4f),
                                      0.3f * std::cos(2.1f)},
                             SwayCase{2.0f, 1.0f, 0, 0, 0, std::cos(2.0f)},
                             // Iteration 2: each raised to the fourth power.
                             SwayCase{0.7f, 0.3f, 2, 3, 0.0081f * std::sin(0.2401f * 2),
                                      0.0081f * std::cos(0.2401f * 3)}));

TEST(CurveModifierMaterialTest, EveryFrameTheDirectionReachesEveryCurveMaterial) {
    ChunkWorld world;
    platform::Material& road = platform::MaterialLibrary::Create("Materials/TestCurveRoad");
    platform::Material& verge = platform::MaterialLibrary::Create("Materials/TestCurveVerge");
    auto* object = world.Add(R"({"name": "Curve", "components": [{"type": "CurveModifier",
        "curveMaterials": ["Materials/TestCurveRoad", "Materials/TestCurveVerge"],
        "lacunarity": 0.9, "persistance": 0.8}]})");
    world.sim.Step(20);
    const auto* curve = object->GetComponent<Korvane::CurveModifier>();
    // Time stands still between steps, so this gives the same direction that the last frame wrote
    // to the materials.
    const platform::Vector2 now = curve->DirectionAt(platform::Time::TimeSinceStart());
    for (const platform::Material* material : {&road, &verge}) {
        const platform::Vector4 v = material->GetVector("_CurveDirection");
        EXPECT_FLOAT_EQ(v[0], now.x);
        EXPECT_FLOAT_EQ(v[1], now.y);
        EXPECT_EQ(v[2], 0);
        EXPECT_EQ(v[3], 0);
    }
    // Guards the checks above: a zero direction would also match a material whose vector was still
    // zero.
    EXPECT_NE(now.x, 0);
}

}  // namespace
