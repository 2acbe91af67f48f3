// One client's bike race scene against an opponent on the in-process room service: the spawn,
// the race to the finishing line, the winner, the bikes held after the end, the replica that
// glides, jumps and extrapolates only for a while, the pack bikes, and the crash and recentre.
#include "network/GameManagerExtensions.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rooms/NetworkView.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "race/BikeNetworkSpawner.h"
#include "race/GameplayScreen.h"
#include "race/RaceScreenLookup.h"
#include "race/RespawnTimer.h"
#include "src/race/BikeRaceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace Korvane::Tests {
namespace {

class BikeRaceTest : public BikeRaceFixture {};

TEST_F(BikeRaceTest, TwoBikesRaceToTheLineTheFirstWinsOnceAndBothBikesStayBraked) {
    JoinBikeRoom(true);
    LoadBikeScene();
    platform::BikeController* bike = RideLocalBike();
    ASSERT_NE(bike, nullptr);
    // The master at the first spawn point, without a forward shift, one above it.
    EXPECT_NEAR(bike->transform().position().x, -1.8f, 0.05f);
    EXPECT_NEAR(bike->transform().position().z, 5.0f, 0.05f);
    EXPECT_EQ(bike->gameObject().name.rfind("Ninja", 0), 0u);
    PeerRides();
    ASSERT_TRUE(Until([] { return GameManager::instance->IsJoinAllPlayers(); }));
    // Held until the countdown ends, then away.
    sim.Simulate(5);
    EXPECT_LT(bike->transform().position().z, 6);
    ASSERT_TRUE(Until([&] { return Released(); }));
    PeerRidesOn(12, 60, [] { return GameManager::instance->isWinnerDeclare; });
    ASSERT_TRUE(Until([] { return GameManager::instance->isWinnerDeclare; }));
    EXPECT_EQ(GameManagerExtensions::GetWinner(local->CurrentRoom()), localActor);
    EXPECT_EQ(ShownScreen(), "WinnerScreen");
    ASSERT_TRUE(Until([&] { return EndReports().size() == 1; }));
    EXPECT_EQ(EndReports(), (std::vector<std::string>{"Y"}));
    EXPECT_EQ(Recorded("winner_property").size(), 1u);
    // The replica carries its owner's name; the ranking shows both.
    BikeNetworkSync* replica = Bike(false);
    ASSERT_NE(replica, nullptr);
    EXPECT_EQ(replica->PlayerName(), "peer");
    EXPECT_TRUE(Bike(true)->isTriggered);
    EXPECT_EQ(BikeScene()->Rank1PlayerName->text, "1. local");
    EXPECT_EQ(BikeScene()->Rank2PlayerName->text, "2. peer");
    // After the end both bikes are held for good: the rider's throttle does nothing.
    sim.Simulate(6);
    EXPECT_TRUE(bike->brake);
    EXPECT_TRUE(replica->bikeControl->brake);
    EXPECT_LT(bike->Speed(), 3);
    const float z = bike->transform().position().z;
    sim.Simulate(3);
    EXPECT_NEAR(bike->transform().position().z, z, 0.5f);
    EXPECT_EQ(EndReports().size(), 1u);
}

TEST_F(BikeRaceTest, TheOtherPlayerStartsAtTheSecondPointAndLosesToTheMastersWinner) {
    JoinBikeRoom(false);
    LoadBikeScene();
    platform::BikeController* bike = RideLocalBike(0);
    ASSERT_NE(bike, nullptr);
    EXPECT_NEAR(bike->transform().position().x, 1.8f, 0.05f);
    EXPECT_NEAR(bike->transform().position().z, 5.0f, 0.05f);
    PeerRides();
    ASSERT_TRUE(peer->SetRoomProperties({{"cdt", static_cast<int32_t>(peer->ServerTimestamp())}}));
    ASSERT_TRUE(Until([&] { return !Recorded("countdown_start").empty(); }));
    ASSERT_TRUE(peer->SetRoomProperties({{"rcw", peerActor}}));
    ASSERT_TRUE(Until([] { return GameManager::instance->isWinnerDeclare; }));
    EXPECT_EQ(ShownScreen(), "LoserScreen");
    ASSERT_TRUE(Until([&] { return EndReports().size() == 1; }));
    EXPECT_EQ(EndReports(), (std::vector<std::string>{"N"}));
    sim.Simulate(0.5);
    EXPECT_TRUE(bike->brake);
}

TEST_F(BikeRaceTest, AReplicaGlidesTowardsANearRecordAndJumpsToAFarOne) {
    JoinBikeRoom(true);
    LoadBikeScene();
    ASSERT_NE(RideLocalBike(0), nullptr);
    PeerRides();
    BikeNetworkSync* replica = Bike(false);
    ASSERT_NE(replica, nullptr);
    // The replica is driven from outside.
    EXPECT_TRUE(replica->bikeControl->externalControl);
    EXPECT_FALSE(replica->bikeControl->activeControl);
    struct Case {
        const char* what;
        float ahead;  ///< units the record is ahead of the replica
        bool jumps;
    };
    const Case cases[] = {{"near: glides", 3, false}, {"far: jumps", 20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::Vector3 from = replica->transform().position();
        const platform::Vector3 record{from.x, from.y, from.z + c.ahead};
        const int jumps = replica->Jumps();
        PeerSends(record, {});
        ASSERT_TRUE(Until([&] {
            return replica->HasRecord() &&
                   platform::Vector3::Distance(replica->CorrectPlayerPos(), record) < 0.02f;
        }));
        sim.Step();
        const float left = record.z - replica->transform().position().z;
        if (c.jumps) {
            EXPECT_EQ(replica->Jumps(), jumps + 1);
            EXPECT_NEAR(left, 0, 0.02f);  // the record's steps
        } else {
            EXPECT_EQ(replica->Jumps(), jumps);
            EXPECT_GT(left, 0.5f);  // part of the way in one step
            EXPECT_LT(left, c.ahead - 0.01f);
            sim.Simulate(3);
            EXPECT_NEAR(record.z - replica->transform().position().z, 0, 0.05f);
        }
    }
    // The owner's inputs, crash state and wheels show on the replica.
    EXPECT_FLOAT_EQ(replica->bikeControl->accelFwd, 1);
    EXPECT_NEAR(replica->bikeControl->steerAmount, 0.25f, 0.02f);
    EXPECT_LT(platform::Quaternion::Angle(replica->bikeControl->frontWheel->localRotation,
                                          platform::Quaternion::Euler(30, 10, 0)),
              1.5f);
}

TEST_F(BikeRaceTest, ALateStreamIsExtrapolatedOnTheLastVelocityForABoundedTimeOnly) {
    JoinBikeRoom(true);
    LoadBikeScene();
    ASSERT_NE(RideLocalBike(0), nullptr);
    PeerRides();
    BikeNetworkSync* replica = Bike(false);
    ASSERT_NE(replica, nullptr);
    struct Case {
        const char* what;
        float speed;
        float lead;  ///< units the replica ends ahead of the last record
    };
    const Case cases[] = {
        {"slow: bounded by time", 6, 6 * replica->maxExtrapolation},
        {"fast: bounded below the jump distance", 20, BikeNetworkSync::MAX_LEAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PeerRidesOn(c.speed, 1);
        // Between records it keeps moving on the last velocity.
        const float record = replica->CorrectPlayerPos().z;
        const int jumps = replica->Jumps();
        sim.Simulate(0.2);
        EXPECT_GT(replica->transform().position().z, record + 0.5f);
        // The stream stops: so does the replica, a bounded way ahead of the last record.
        sim.Simulate(4);
        const float held = replica->transform().position().z;
        EXPECT_NEAR(held, record + c.lead, 0.1f);
        sim.Simulate(4);
        EXPECT_NEAR(replica->transform().position().z, held, 0.01f);
        EXPECT_EQ(replica->Jumps(), jumps);
        peerZ = held;
    }
}

class BikeTypeTest
    : public BikeRaceFixture,
      public ::testing::WithParamInterface<std::tuple<int, const char*, const char*>> {};

TEST_P(BikeTypeTest, TypesZeroAndOneAreBuiltInTemplatesAndTwoOnComeFromTheAssetPacks) {
    const auto [type, name, templateName] = GetParam();
    JoinBikeRoom(true, type);
    LoadBikeScene();
    ASSERT_NE(RideLocalBike(0), nullptr);
    BikeNetworkSync* bike = Bike(true);
    EXPECT_EQ(bike->gameObject().name, name + std::to_string(bike->View()->ViewId()));
    platform::GameObject* spawner = platform::GameObject::Find("Spawner");
    EXPECT_EQ(spawner->GetComponent<BikeNetworkSpawner>()->SelectedTemplateName(), templateName);
}

INSTANTIATE_TEST_SUITE_P(BikeTypes, BikeTypeTest,
                         ::testing::Values(std::make_tuple(1, "Offroad",
                                                           "vehicles/network/Offroad.json"),
                                           std::make_tuple(2, "Ducati", "Ducati")));

TEST_F(BikeRaceTest, ACrashedBikeHidesTheRecentreButtonWhichPutsItBackOnTheRoadOnceItRecovers) {
    JoinBikeRoom(true);
    LoadBikeScene();
    platform::BikeController* bike = RideLocalBike(0);
    ASSERT_NE(bike, nullptr);
    PeerRides();
    auto* gameplay =
        UI::FindScreenOfScene<UI::GameplayScreen>(UISystem::ScreenName::GameplayScreen);
    ASSERT_NE(gameplay, nullptr);
    platform::GameObject& button = gameplay->resetButton->gameObject();
    sim.Step(2);
    EXPECT_TRUE(button.activeSelf());
    bike->tuning.autoRecoverTime = 0;  // it stays down until recovered
    bike->crash = true;
    sim.Step(2);
    EXPECT_TRUE(BikeScene()->IsRespawnToCenterAvailable());
    EXPECT_FALSE(button.activeSelf());
    bike->Recover();
    sim.Step(2);
    EXPECT_TRUE(button.activeSelf());
    // Off to the side of the road, the recentre brings it back to the middle.
    bike->transform().SetPosition({3, 1, 40});
    bike->rigidbody()->MovePosition({3, 1, 40});
    sim.Step();
    gameplay->resetButton->onClick.Raise();
    EXPECT_NEAR(bike->transform().position().x, 0, 1e-3f);
    EXPECT_GE(bike->transform().position().z, 40);
    EXPECT_EQ(BikeMultiplayer::resetCounter, 1);
    // With no attempt left the button goes.
    platform::GameObject* recenter = platform::GameObject::Find("Recenter");
    recenter->GetComponent<RespawnTimer>()->maxAttempt = 0;
    sim.Step(2);
    EXPECT_FALSE(button.activeSelf());
}

}  // namespace
}  // namespace Korvane::Tests
