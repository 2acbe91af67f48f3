// The bike's network component on its own: without a bike controller it neither writes nor
// takes a record; with one, a record it reads is the nine values it was sent.
#include "race/BikeNetworkSync.h"

#include "network/BikeNetworkState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rooms/NetworkView.h"
#include "platform/vehicles/BikeController.h"

#include <gtest/gtest.h>

#include <vector>

namespace Korvane::Tests {
namespace {

// Each test builds one bike through Make, with or without a controller, and feeds it bytes from
// Record, so the component is exercised without a room or a second client. TearDown destroys the
// bike and steps once more while the simulation still exists.
class BikeNetworkSyncTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (bike) platform::GameObject::Destroy(bike);
        sim.Step();
    }
    BikeNetworkSync& Make(bool withController) {
        bike = platform::GameObject::Create("Bike");
        bike->AddComponent<platform::NetworkView>();
        if (withController) {
            bike->AddComponent<platform::Rigidbody>();
            bike->AddComponent<platform::BikeController>();
        }
        auto* sync = bike->AddComponent<BikeNetworkSync>();
        // Tests get the component only after one step has run with all its sibling components in
        // place.
        sim.Step();
        return *sync;
    }
    // Rotation and both wheel rotations keep their defaults; the tests check none of them.
    static std::vector<uint8_t> Record(platform::Vector3 position, bool crashed) {
        BikeNetworkState s;
        s.accelFwd = 0.5f;
        s.accelBack = -0.25f;
        s.steerAmount = 0.75f;
        s.crash = crashed;
        s.position = position;
        s.velocity = {0, 0, 12};
        const auto bytes = s.Encode();
        return {bytes.begin(), bytes.end()};
    }

    platform::Simulation sim;
    platform::GameObject* bike = nullptr;
};

TEST_F(BikeNetworkSyncTest, ABikeWithoutItsControllerNeitherSendsNorTakesState) {
    BikeNetworkSync& sync = Make(false);
    std::vector<uint8_t> out;
    EXPECT_FALSE(sync.WriteState(out));
    EXPECT_TRUE(out.empty());
    // The record is well formed and says crashed, so taking it would fail both checks below.
    sync.ReadState(Record({1, 2, 300}, true));
    EXPECT_FALSE(sync.HasRecord());
    EXPECT_FALSE(sync.crash);
}

TEST_F(BikeNetworkSyncTest, ARecordIsTakenWithItsTimeAndABrokenOneIsNot) {
    BikeNetworkSync& sync = Make(true);
    std::vector<uint8_t> broken = Record({1, 2, 300}, true);
    // One byte short is the only difference from the record accepted later.
    broken.pop_back();
    sync.ReadState(broken);
    EXPECT_FALSE(sync.HasRecord());
    // Moves the clock on, so a time stamp left at zero would fail the check.
    sim.Simulate(1);
    sync.ReadState(Record({1, 2, 300}, true));
    ASSERT_TRUE(sync.HasRecord());
    EXPECT_NEAR(sync.updateTime, sim.engine().time.unscaledTime, 1e-6);
    EXPECT_EQ(sync.CorrectPlayerPos(), (platform::Vector3{1, 2, 300}));
    EXPECT_TRUE(sync.crash);
    // Inputs may lose precision in the encoding, hence the 0.01; position and velocity must match
    // exactly.
    EXPECT_NEAR(sync.accelFwd, 0.5f, 0.01f);
    EXPECT_NEAR(sync.accelBack, -0.25f, 0.01f);
    EXPECT_NEAR(sync.steerAmount, 0.75f, 0.01f);
    EXPECT_EQ(sync.currentVelocity, (platform::Vector3{0, 0, 12}));
    // Later, the prediction runs on the velocity, up to its bounds.
    const double now = sync.updateTime;
    // 300 + 12 * 0.1 = 301.2, still within the bounds.
    EXPECT_NEAR(sync.PredictedPosition(now + 0.1).z, 301.2f, 1e-3f);
    // Unbounded, ten seconds at 12 would add 120 units; the lead stops at MAX_LEAD.
    EXPECT_NEAR(sync.PredictedPosition(now + 10).z, 300 + BikeNetworkSync::MAX_LEAD, 1e-3f);
}

}  // namespace
}  // namespace Korvane::Tests
