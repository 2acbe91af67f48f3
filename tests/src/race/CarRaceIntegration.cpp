// The car race of one client against an opponent over the real room service of rooms/: the
// same race as on the in-process service, to the finish, and a race whose opponent drops and
// takes his seat back.
#include "network/GameManagerExtensions.h"
#include "src/race/RaceSceneFixture.h"

#include <gtest/gtest.h>

namespace Korvane::Tests {
namespace {

class CarRaceIntegration : public RaceSceneFixture {
protected:
    bool OverRoomService() const override { return true; }
};

TEST_F(CarRaceIntegration, TheFirstCarOverTheLineWinsAndTheEndIsReported) {
    JoinRoom(true);
    LoadRaceScene();
    platform::CarController* car = DriveLocalCar();
    ASSERT_NE(car, nullptr);
    PeerArrives();
    ASSERT_TRUE(Until([] { return GameManager::instance->IsJoinAllPlayers(); }));
    EXPECT_TRUE(GameManager::instance->IsRoadChecked());
    ASSERT_TRUE(Until([&] { return Released(); }));
    PeerDrives(15, 60, [] { return GameManager::instance->isWinnerDeclare; });
    ASSERT_TRUE(Until([] { return GameManager::instance->isWinnerDeclare; }));
    EXPECT_EQ(GameManagerExtensions::GetWinner(local->CurrentRoom()), localActor);
    EXPECT_EQ(ShownScreen(), "WinnerScreen");
    ASSERT_TRUE(Until([&] { return EndReports().size() == 1; }));
    EXPECT_EQ(EndReports(), (std::vector<std::string>{"Y"}));
    // The opponent's client reads the same winner from the service.
    ASSERT_TRUE(
        Until([&] { return GameManagerExtensions::GetWinner(peer->CurrentRoom()) == localActor; }));
}

TEST_F(CarRaceIntegration, AnOpponentWhoDropsAndTakesHisSeatBackRacesOn) {
    JoinRoom(true);
    LoadRaceScene();
    ASSERT_NE(DriveLocalCar(), nullptr);
    PeerArrives();
    ASSERT_TRUE(Until([&] { return Released(); }));
    peer->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return local->CurrentRoom()->Player(peerActor)->isInactive; }));
    ASSERT_TRUE(peer->ReconnectAndRejoin());
    ASSERT_TRUE(Until([&] { return peer->InRoom(); }));
    EXPECT_EQ(peer->LocalActorNumber(), peerActor);
    EXPECT_FALSE(GameManager::instance->isWinnerDeclare);
    PeerDrives(5, 60, [] { return GameManager::instance->isWinnerDeclare; });
    ASSERT_TRUE(Until([] { return GameManager::instance->isWinnerDeclare; }));
    EXPECT_EQ(GameManagerExtensions::GetWinner(local->CurrentRoom()), localActor);
}

}  // namespace
}  // namespace Korvane::Tests
