// One client's car race scene against an opponent on the in-process room service: the road, the
// spawn, the countdown, the finish, the winner by the room's property, the end report and the
// recording; and the ways a race ends early.
#include "network/GameManagerExtensions.h"
#include "platform/rooms/NetworkView.h"
#include "race/PlayerManager.h"
#include "race/RaceCar.h"
#include "src/race/RaceSceneFixture.h"

#include <gtest/gtest.h>

namespace Korvane::Tests {
namespace {

class CarRaceTest : public RaceSceneFixture {};

TEST_F(CarRaceTest, TheMasterWhoCrossesTheLineFirstWinsAndBothEndReportsFollow) {
    JoinRoom(true);
    LoadRaceScene();
    platform::CarController* car = DriveLocalCar();
    ASSERT_NE(car, nullptr);
    // The master starts at the first spawn point, a thousandth forward, one above it.
    EXPECT_NEAR(car->transform().position().x, -1.8f, 0.01f);
    EXPECT_NEAR(car->transform().position().z, 5.001f, 0.01f);
    PeerArrives();
    ASSERT_TRUE(Until([] { return GameManager::instance->IsJoinAllPlayers(); }));
    EXPECT_TRUE(GameManager::instance->IsRoadChecked());
    // Held until the countdown ends, then away.
    sim.Simulate(5);
    EXPECT_LT(car->transform().position().z, 6);
    ASSERT_TRUE(Until([&] { return Released(); }));
    PeerDrives(15, 60, [] { return GameManager::instance->isWinnerDeclare; });
    ASSERT_TRUE(Until([] { return GameManager::instance->isWinnerDeclare; }));
    EXPECT_EQ(GameManagerExtensions::GetWinner(local->CurrentRoom()), localActor);
    EXPECT_NEAR(car->transform().position().z, 300, 15);
    EXPECT_EQ(ShownScreen(), "WinnerScreen");
    ASSERT_TRUE(Until([&] { return EndReports().size() == 1; }));
    EXPECT_EQ(EndReports(), (std::vector<std::string>{"Y"}));
    ASSERT_TRUE(Until([&] { return !Recorded("end_reply").empty(); }));
    EXPECT_EQ(Recorded("join").size(), 1u);
    EXPECT_EQ(Recorded("countdown_start").size(), 1u);
    EXPECT_EQ(Recorded("start_reply").size(), 1u);
    EXPECT_EQ(Recorded("winner_property").front()["rcw"], localActor);
    EXPECT_EQ(Recorded("end_report").front()["status"], "Y");
}

}  // namespace
}  // namespace Korvane::Tests
