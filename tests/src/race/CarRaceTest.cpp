// One client's car race scene against an opponent on the in-process room service: the road, the
// spawn, the countdown, the finish, the winner by the room's property, the end report and the
// recording; and the ways a race ends early.
#include "network/GameManagerExtensions.h"
#include "platform/rooms/NetworkView.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "race/GameplayScreen.h"
#include "race/PlayerManager.h"
#include "race/RaceCar.h"
#include "race/RaceScreenLookup.h"
#include "src/race/RaceSceneFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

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

TEST_F(CarRaceTest, WhenTheOpponentIsMasterHisWinnerPropertySendsTheLocalPlayerToTheLoserScreen) {
    JoinRoom(false);
    LoadRaceScene();
    platform::CarController* car = DriveLocalCar(0);
    ASSERT_NE(car, nullptr);
    // The other player starts at the second spawn point.
    EXPECT_NEAR(car->transform().position().x, 1.8f, 0.01f);
    EXPECT_NEAR(car->transform().position().z, 5.0f, 0.01f);
    PeerArrives();
    // The master's countdown start reaches this client from the room.
    ASSERT_TRUE(peer->SetRoomProperties({{"cdt", static_cast<int32_t>(peer->ServerTimestamp())}}));
    ASSERT_TRUE(Until([&] { return !Recorded("countdown_start").empty(); }));
    ASSERT_TRUE(peer->SetRoomProperties({{"rcw", peerActor}}));
    ASSERT_TRUE(Until([] { return GameManager::instance->isWinnerDeclare; }));
    EXPECT_EQ(ShownScreen(), "LoserScreen");
    ASSERT_TRUE(Until([&] { return EndReports().size() == 1; }));
    EXPECT_EQ(EndReports(), (std::vector<std::string>{"N"}));
    EXPECT_TRUE(car->forceBrakes);
}

TEST_F(CarRaceTest, AMasterWhoQuitsLeavesTheWinToTheOtherPlayer) {
    JoinRoom(false);
    LoadRaceScene();
    ASSERT_NE(DriveLocalCar(), nullptr);
    PeerArrives();
    ASSERT_TRUE(Until([] { return GameManager::instance->IsJoinAllPlayers(); }));
    // The quitting master writes -100, which whoever reads it takes as his own win.
    ASSERT_TRUE(peer->SetRoomProperties({{"rcw", GameManager::RACE_EXITED_CODE}}));
    ASSERT_TRUE(peer->LeaveRoom(true));
    ASSERT_TRUE(Until([] { return GameManager::instance->isWinnerDeclare; }));
    EXPECT_EQ(ShownScreen(), "WinnerScreen");
    ASSERT_TRUE(Until([&] { return EndReports().size() == 1; }));
    EXPECT_EQ(EndReports(), (std::vector<std::string>{"Y"}));
}

TEST_F(CarRaceTest, TheLocalMasterWhoQuitsReportsALossWritesTheQuitAndGoesToTheStartScene) {
    JoinRoom(true);
    LoadRaceScene();
    ASSERT_NE(DriveLocalCar(), nullptr);
    PeerArrives();
    ASSERT_TRUE(Until([&] { return Released(); }));
    GameManager::instance->OnConfirmedExitRaceButton();
    ASSERT_TRUE(Until([&] { return EndReports().size() == 1; }));
    EXPECT_EQ(EndReports(), (std::vector<std::string>{"N"}));
    // The opponent reads -100: his own win.
    ASSERT_TRUE(Until([&] {
        return peer->CurrentRoom()->Property("rcw") &&
               peer->CurrentRoom()->Property("rcw")->ToInteger() == GameManager::RACE_EXITED_CODE;
    }));
    ASSERT_TRUE(Until([&] { return !local->InRoom(); }));
    EXPECT_TRUE(GameManager::GameExit);
    // Nothing the quitter's client did afterwards (his car rolling on) took the win back.
    EXPECT_EQ(peer->CurrentRoom()->Property("rcw")->ToInteger(), GameManager::RACE_EXITED_CODE);
    ASSERT_TRUE(Until([] {
        return platform::SceneManager::Get().ActiveSceneName() == GameConstants::START_SCENE;
    }));
    // The seat is kept: the player left as inactive.
    EXPECT_TRUE(peer->CurrentRoom()->Player(localActor) != nullptr);
}

TEST_F(CarRaceTest, AnOpponentWhoNeverArrivesLeavesTheWaitingPlayerTheWinner) {
    ASSERT_TRUE(local->Connect());
    ASSERT_TRUE(Until([&] { return local->IsConnectedAndReady(); }));
    ASSERT_TRUE(local->SetPlayerProperties({{std::string(GameConstants::VEHICLE_TYPE), uint8_t{0}},
                                            {std::string(GameConstants::CAR_TYPE), uint8_t{2}}}));
    platform::RoomOptions options;
    options.maxPlayers = 2;
    options.customProperties = {{"rm", uint8_t{0}}};
    ASSERT_TRUE(local->CreateRoom(std::nullopt, options));
    ASSERT_TRUE(Until([&] { return local->InRoom(); }));
    const double loaded = sim.engine().time.time;
    double declared = 0;
    GameManager::OnRaceEnds.Subscribe([&] { declared = sim.engine().time.time; });
    LoadRaceScene();
    ASSERT_NE(DriveLocalCar(), nullptr);
    ASSERT_TRUE(Until([] { return GameManager::instance->isWinnerDeclare; }));
    // Declared by the time-out alone, after the configured wait.
    EXPECT_GE(declared - loaded, 30);
    // The race-log request travels on the HTTP thread: it reaches the fake a little later.
    EXPECT_TRUE(Until([&] {
        for (const auto& request : fake.Requests())
            for (const auto& [key, value] : request.fields)
                if (value.find("Opponent left the match") != std::string::npos) return true;
        return false;
    }));
    EXPECT_EQ(ShownScreen(), "WinnerScreen");
    ASSERT_TRUE(Until([&] { return EndReports().size() == 1; }));
    EXPECT_EQ(EndReports(), (std::vector<std::string>{"Y"}));
}

TEST_F(CarRaceTest, AnOpponentWhoLeavesMidRaceLeavesTheWin) {
    JoinRoom(true);
    LoadRaceScene();
    ASSERT_NE(DriveLocalCar(), nullptr);
    PeerArrives();
    ASSERT_TRUE(Until([&] { return Released(); }));
    PeerDrives(30, 3);
    ASSERT_TRUE(peer->LeaveRoom(false));
    ASSERT_TRUE(Until([] { return GameManager::instance->isWinnerDeclare; }));
    EXPECT_EQ(GameManagerExtensions::GetWinner(local->CurrentRoom()), localActor);
    EXPECT_EQ(ShownScreen(), "WinnerScreen");
}

TEST_F(CarRaceTest, AnOpponentWhoDropsAndComesBackToHisSeatRacesOn) {
    JoinRoom(true);
    LoadRaceScene();
    platform::CarController* car = DriveLocalCar();
    ASSERT_NE(car, nullptr);
    PeerArrives();
    ASSERT_TRUE(Until([&] { return Released(); }));
    peer->SimulateConnectionLoss();
    ASSERT_TRUE(Until([&] { return local->CurrentRoom()->Player(peerActor)->isInactive; }));
    sim.Simulate(2);
    EXPECT_FALSE(GameManager::instance->isWinnerDeclare);
    ASSERT_TRUE(peer->ReconnectAndRejoin());
    ASSERT_TRUE(Until([&] { return peer->InRoom(); }));
    EXPECT_EQ(peer->LocalActorNumber(), peerActor);
    EXPECT_FALSE(GameManager::instance->isWinnerDeclare);
    // The race goes on to the line.
    PeerDrives(5, 60, [] { return GameManager::instance->isWinnerDeclare; });
    ASSERT_TRUE(Until([] { return GameManager::instance->isWinnerDeclare; }));
    EXPECT_EQ(GameManagerExtensions::GetWinner(local->CurrentRoom()), localActor);
    EXPECT_NEAR(car->transform().position().z, 300, 15);
}

TEST_F(CarRaceTest, ACancelledRaceTimerReplyWithoutAWinnerSendsTheLocalPlayerToTheLoserScreen) {
    fake.SetReply("/afterauth/update_race_timer", 200,
                  R"({"status":1,"data":{"status":"CANCELLED","user_id_winner":""}})");
    JoinRoom(true);
    LoadRaceScene();
    ASSERT_NE(DriveLocalCar(0), nullptr);  // standing still: the server's reply ends the race
    PeerArrives();
    ASSERT_TRUE(WallUntil([] { return GameManager::instance->isWinnerDeclare; }));
    EXPECT_EQ(ShownScreen(), "LoserScreen");
    ASSERT_TRUE(WallUntil([&] { return EndReports().size() == 1; }));
    EXPECT_EQ(EndReports(), (std::vector<std::string>{"N"}));
}

TEST_F(CarRaceTest, AnEndReportAnsweredOpenAsksForTheFinalWordSoonAndReadsTheCreditedAmount) {
    // The server weighs the result until the room's report is in: the first end report is
    // answered open, the timer update then brings COMPLETED and the second end report the prize.
    std::atomic<int> endReports = 0;
    fake.SetHandler("/afterauth/end_race", [&](const support::HttpsFake::Request&) {
        support::HttpsFake::Reply reply;
        reply.body = ++endReports == 1 ? R"({"status":0,"message":"Result open"})"
                                       : R"({"status":1,"data":{"winning_amount":90}})";
        return reply;
    });
    fake.SetHandler("/afterauth/update_race_timer", [&](const support::HttpsFake::Request&) {
        support::HttpsFake::Reply reply;
        reply.body = endReports == 0
                         ? R"({"status":1,"data":{"status":"RUNNING","user_id_winner":""}})"
                         : R"({"status":1,"data":{"status":"COMPLETED","user_id_winner":"11"}})";
        return reply;
    });
    JoinRoom(true);
    LoadRaceScene();
    ASSERT_NE(DriveLocalCar(), nullptr);
    PeerArrives();
    ASSERT_TRUE(Until([&] { return Released(); }));
    PeerDrives(15, 60, [] { return GameManager::instance->isWinnerDeclare; });
    ASSERT_TRUE(Until([] { return GameManager::instance->isWinnerDeclare; }));
    ASSERT_TRUE(WallUntil([&] { return GameManager::instance->resultOpen; }));
    // Far sooner than the minute between ordinary timer updates.
    ASSERT_TRUE(UntilHttpSettled([&] { return !GameManager::instance->resultOpen; }, 5));
    EXPECT_EQ(EndReports(), (std::vector<std::string>{"Y", "Y"}));
    EXPECT_EQ(ShownScreen(), "WinnerScreen");
    ASSERT_NE(GameManager::instance->winningAmountLabel, nullptr);
    EXPECT_EQ(GameManager::instance->winningAmountLabel->PlainText(), "90");
}

TEST_F(CarRaceTest, TwoRoadsThatDifferCancelTheRaceBeforeItsCountdownWithoutAWinner) {
    JoinRoom(true);
    LoadRaceScene();
    ASSERT_NE(DriveLocalCar(), nullptr);
    std::string message;
    GameManager::OnRaceCancelled.Subscribe([&](const std::string& text) { message = text; });
    PeerArrives("0123456789abcdef");
    ASSERT_TRUE(Until([] { return GameManager::instance->IsRaceCancelled(); }));
    EXPECT_EQ(message, GameManager::ROAD_MISMATCH_MESSAGE);
    sim.Simulate(1);
    // No countdown, no winner, no start; the server hears one loss from each side and refunds.
    ASSERT_EQ(GameManager::instance->startAfterRoadCheck.size(), 1u);
    EXPECT_FALSE(GameManager::instance->startAfterRoadCheck[0]->activeSelf());
    // The message closes by itself and takes the player to the start scene.
    ASSERT_TRUE(Until([] {
        return platform::SceneManager::Get().ActiveSceneName() == GameConstants::START_SCENE;
    }));
    EXPECT_EQ(peer->CurrentRoom()->Property("cdt"), nullptr);
    EXPECT_EQ(GameManagerExtensions::GetWinner(peer->CurrentRoom()),
              GameManagerExtensions::NO_WINNER);
    int starts = 0;
    for (const auto& request : fake.Requests())
        starts += request.path == "/afterauth/start_race";
    EXPECT_EQ(starts, 0);
    ASSERT_TRUE(WallUntil([&] { return !EndReports().empty(); }));
    EXPECT_EQ(EndReports(), (std::vector<std::string>{"N"}));
    const auto checks = Recorded("road_check");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_FALSE(checks[0]["equal"].get<bool>());
}

TEST_F(CarRaceTest, ACarStuckOffTheRoadIsRecentredWithoutUsingAnAttempt) {
    JoinRoom(true);
    LoadRaceScene();
    platform::CarController* car = DriveLocalCar(0);
    ASSERT_NE(car, nullptr);
    PeerArrives();
    ASSERT_TRUE(Until([&] { return Released(); }));
    // Standing on the road, even still, is not stuck; nor does the opponent's replica, still
    // where it was made and checked on no client but his, move this player's car.
    sim.Simulate(12);
    EXPECT_NEAR(car->transform().position().x, -1.8f, 0.5f);
    car->SetKinematic(true);
    car->transform().SetPosition({40, 0.5f, 50});
    sim.Simulate(9);
    EXPECT_NEAR(car->transform().position().x, 40, 0.01f);
    ASSERT_TRUE(Until([&] { return std::fabs(car->transform().position().x) < 0.01f; }, 3));
    EXPECT_NEAR(car->transform().position().z, 50, 1.01f);
    EXPECT_EQ(CarMultiplayer::resetCounter, 0);
}

TEST_F(CarRaceTest, ACarRecentredOnTheRoadStaysWhereItIsAlongTheRoad) {
    JoinRoom(true);
    LoadRaceScene();
    platform::CarController* car = DriveLocalCar();
    ASSERT_NE(car, nullptr);
    PeerArrives();
    ASSERT_TRUE(Until([&] { return Released(); }));
    sim.Simulate(3);  // well ahead of the opponent, who stays on the grid
    const float z = car->transform().position().z;
    ASSERT_GT(z, 20);
    Scene()->RespawnToCenterWithCounter(false);
    // The cast that finds the road must not take the car itself for an obstacle.
    EXPECT_NEAR(car->transform().position().z, z, 1.01f);
    EXPECT_NEAR(car->transform().position().x, 0, 0.01f);
}

TEST_F(CarRaceTest, TheThirdCountedRecentreDisablesTheButton) {
    JoinRoom(true);
    LoadRaceScene();
    ASSERT_NE(DriveLocalCar(), nullptr);
    PeerArrives();
    ASSERT_TRUE(Until([&] { return Released(); }));
    auto* gameplay =
        UI::FindScreenOfScene<UI::GameplayScreen>(UISystem::ScreenName::GameplayScreen);
    ASSERT_NE(gameplay, nullptr);
    // The count runs since the program started: two recentres of an earlier race count too.
    CarMultiplayer::resetCounter = 1;
    for (int i = 2; i <= 3; ++i) {
        EXPECT_TRUE(gameplay->resetButton->interactable) << i;
        gameplay->resetButton->onClick.Raise();
        sim.Simulate(5);  // past the button's cool-down
    }
    EXPECT_EQ(CarMultiplayer::resetCounter, 3);
    // The button's own attempts are not used up (three at this amount), the count is.
    EXPECT_FALSE(gameplay->resetButton->interactable);
    // The watchdog's recentres do not count.
    Scene()->RespawnToCenterWithCounter(false);
    EXPECT_EQ(CarMultiplayer::resetCounter, 3);
}

TEST_F(CarRaceTest, ATimedRaceEndsWhenItsTimeIsUpAndTheCarFurtherAlongTheRoadWins) {
    GameEnums::raceType = RaceType::TimeEvent;
    GameConstants::RaceTimer = 12.9f;  // 12 whole seconds
    JoinRoom(true, 42, 1);
    LoadRaceScene();
    ASSERT_NE(DriveLocalCar(), nullptr);
    PeerArrives();
    ASSERT_TRUE(Until([&] { return Released(); }));
    // The master starts the race timer for both; the road has no end.
    ASSERT_TRUE(Until([&] { return local->CurrentRoom()->Property("gcdt") != nullptr; }));
    const double started = sim.engine().time.time;
    double declared = 0;
    GameManager::OnRaceEnds.Subscribe([&] { declared = sim.engine().time.time; });
    PeerDrives(10, 30, [] { return GameManager::instance->isWinnerDeclare; });
    ASSERT_TRUE(Until([] { return GameManager::instance->isWinnerDeclare; }));
    EXPECT_NEAR(declared - started, 12, 1.5);
    EXPECT_EQ(GameManagerExtensions::GetWinner(local->CurrentRoom()), localActor);
    EXPECT_EQ(ShownScreen(), "WinnerScreen");
}

TEST_F(CarRaceTest, InATimedRaceTheOpponentAheadWinsWhenTheTimeIsUp) {
    GameEnums::raceType = RaceType::TimeEvent;
    GameConstants::RaceTimer = 12.0f;
    JoinRoom(true, 42, 1);
    LoadRaceScene();
    ASSERT_NE(DriveLocalCar(0.3f), nullptr);
    PeerArrives();
    ASSERT_TRUE(Until([&] { return Released(); }));
    PeerDrives(60, 30, [] { return GameManager::instance->isWinnerDeclare; });
    ASSERT_TRUE(Until([] { return GameManager::instance->isWinnerDeclare; }));
    EXPECT_EQ(GameManagerExtensions::GetWinner(local->CurrentRoom()), peerActor);
    EXPECT_EQ(ShownScreen(), "LoserScreen");
    ASSERT_TRUE(Until([&] { return EndReports().size() == 1; }));
    EXPECT_EQ(EndReports(), (std::vector<std::string>{"N"}));
}

}  // namespace
}  // namespace Korvane::Tests
