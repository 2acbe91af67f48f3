// The result screens in the real car race scene, after a race the local player has won against
// an opponent on the in-process room service: the amount once the server has credited it, the
// rematch popup that answers the opponent's request, the request sent from the winner screen,
// the refusal when the opponent has gone, and the winner's car on the result stage.
#include "platform/device/Toast.h"
#include "platform/widgets/UiDriver.h"
#include "platform/widgets/UiSystem.h"
#include "race/RaceFinishCameraAnimation.h"
#include "race/ResultAnimHandler.h"
#include "src/race/RaceSceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvane::Tests {
namespace {

constexpr const char* REQUEST_RACE = "/afterauth/request_race";
constexpr const char* POPUP = "PlayagainPopup";

// Watches both ends of a rematch: toasts holds what the local player was told, peerCalls what
// reached the opponent's client, and RaceRequests counts what went to the server. Tests start with
// WinRace and then act through the driver or through OpponentAsks.
class RematchExchangeTest : public RaceSceneFixture {
protected:
    void SetUp() override {
        RaceSceneFixture::SetUp();
        // Cleared before subscribing, so a toast left in the queue by an earlier test cannot land
        // in this test's list.
        platform::Toast::ClearQueued();
        toastListener = platform::Toast::Shown().Subscribe(
            [this](const std::string& text) { toasts.push_back(text); });
        peerListener = peer->rpcReceived.Subscribe([this](const platform::RpcCall& call) {
            // Only calls addressed by a string name are recorded. The number in brackets is the
            // argument as an integer, or -1 when it does not convert: a request with 1 becomes
            // "RpcSendPlayAgainRequest(1)", an accept without a number
            // "RpcAcceptPlayAgainRequest(-1)".
            if (const auto* name = std::get_if<std::string>(&call.method))
                peerCalls.push_back(*name + "(" +
                                    std::to_string(call.args.ToInteger().value_or(-1)) + ")");
        });
        fake.SetReply(REQUEST_RACE, 200, R"({"status":1})");
    }
    // Both handlers capture this fixture, and the peer is still needed to unsubscribe, so this
    // comes before the base teardown.
    void TearDown() override {
        platform::Toast::Shown().Unsubscribe(toastListener);
        peer->rpcReceived.Unsubscribe(peerListener);
        platform::Toast::ClearQueued();
        RaceSceneFixture::TearDown();
    }

    /// The local player crosses the line first; the winner screen is up.
    void WinRace(uint8_t carType = 0) {
        JoinRoom(true);
        // The car type goes into the player's properties before the scene loads, so it is already
        // there when the race starts; the short run gives the change time to pass through the
        // room.
        ASSERT_TRUE(local->SetPlayerProperties({{std::string(GameConstants::CAR_TYPE), carType}}));
        sim.Simulate(0.5);
        LoadRaceScene();
        ASSERT_NE(DriveLocalCar(), nullptr);
        PeerArrives();
        ASSERT_TRUE(Until([&] { return Released(); }));
        PeerDrives(5, 90, [] { return GameManager::instance->isWinnerDeclare; });
        // Asked again after the drive, so the helper stops here if the peer's drive ended without
        // a winner being declared.
        ASSERT_TRUE(Until([] { return GameManager::instance->isWinnerDeclare; }));
        ASSERT_EQ(ShownScreen(), "WinnerScreen");
        ASSERT_TRUE(Until([&] { return driver.IsShown("RaceWinnerScreen/Content/PlayAgain"); }));
        // The end report's reply clears the rematch marker: let it come before any rematch.
        ASSERT_TRUE(Until([&] {
            const auto amount = driver.ReadText("RaceWinnerScreen/Content/Amount/Value");
            return amount.Ok() && !amount.Value().empty();
        }));
    }
    /// Frames, delivering toasts, until `done`.
    bool Settled(const std::function<bool()>& done) {
        // Queued toasts reach the list only when delivered, so each frame delivers them before the
        // check; a condition on toasts then sees them in the same frame.
        return Until([&] {
            platform::Toast::DeliverQueued();
            return done();
        });
    }
    size_t RaceRequests() const {
        size_t count = 0;
        for (const auto& request : fake.Requests())
            count += request.path == REQUEST_RACE;
        return count;
    }
    void OpponentAsks(uint8_t fromWinner) {
        // Sent to the others only, so the local player receives it and the peer does not. The
        // helper returns once the popup is up, which makes its buttons ready to click.
        ASSERT_TRUE(peer->Rpc(peerView, std::string("RpcSendPlayAgainRequest"),
                              platform::RoomValue(fromWinner), platform::RpcTarget::Others));
        ASSERT_TRUE(Until([&] { return driver.IsShown(POPUP); })) << driver.DescribeShown();
    }

    // Declared before the driver, which is built on it.
    platform::UiSystem ui{sim.engine()};
    platform::UiDriver driver{ui};
    std::vector<std::string> toasts;
    std::vector<std::string> peerCalls;
    platform::SubscriptionId toastListener = 0;
    platform::SubscriptionId peerListener = 0;
};

TEST_F(RematchExchangeTest, TheAmountShowsOnceCreditedAndAnAcceptedRematchGoesBackToMatchmaking) {
    ASSERT_NO_FATAL_FAILURE(WinRace());
    ASSERT_TRUE(Until([&] { return driver.IsShown("RaceWinnerScreen/Content/Amount/Value"); }));
    EXPECT_EQ(driver.ReadText("RaceWinnerScreen/Content/Amount/Value").Value(), "90");
    EXPECT_FALSE(driver.IsShown("RaceWinnerScreen/Content/Amount/Loader"));

    // The 0 says that the request comes from the loser, which fits a race the local player has
    // won.
    ASSERT_NO_FATAL_FAILURE(OpponentAsks(0));
    ASSERT_TRUE(driver.Click("PlayagainPopup/Content/Accept"));
    ASSERT_TRUE(Settled([&] { return sim.engine().scenes.ActiveSceneName() == "Start"; }));
    // The scene can change before the accept has reached the peer. The result is not checked here,
    // because the search in peerCalls below fails if the call never came.
    Settled([&] { return !peerCalls.empty(); });
    EXPECT_EQ(RaceRequests(), 1u);
    EXPECT_TRUE(GameConstants::PlayAgain);
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Play Again Request Accepted"), toasts.end());
    EXPECT_NE(std::find(peerCalls.begin(), peerCalls.end(), "RpcAcceptPlayAgainRequest(-1)"),
              peerCalls.end());
}

TEST_F(RematchExchangeTest, TheWinnersCarStandsOnTheStageAfterTheFinishingShot) {
    // Car type 1 is followed all the way: it becomes selectedIndex 1 on the handler, and that
    // index yields the "Coupe" on the stage.
    ASSERT_NO_FATAL_FAILURE(WinRace(1));
    ResultAnimHandler* handler = ResultAnimHandler::Instance;
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->selectedIndex, 1);
    // The vehicle appears some frames after the screen, so the test waits for it before reading
    // its name or the stage.
    ASSERT_TRUE(Until([&] { return handler->onlineSpawnedVehicle != nullptr; }));
    EXPECT_EQ(handler->onlineSpawnedVehicle->name, "Coupe");
    EXPECT_TRUE(handler->winnerAnimBlock && handler->winnerAnimBlock->ActiveInHierarchy());
    platform::GameObject* camera = platform::GameObject::Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    auto* shot = camera->GetComponent<RaceFinishCameraAnimation>();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->shouldAnimateForFinish);
    // The finishing shot leaves the camera as a child of the player's own race car, not of the
    // display vehicle on the stage.
    EXPECT_EQ(camera->transform().parent(),
              &platform::PlayerVehicles::ActivePlayerVehicle(sim.engine())->transform());
}

TEST_F(RematchExchangeTest, ADeniedRematchSaysSoAndTheWinnerStays) {
    ASSERT_NO_FATAL_FAILURE(WinRace());
    ASSERT_NO_FATAL_FAILURE(OpponentAsks(0));
    ASSERT_TRUE(driver.Click("PlayagainPopup/Content/Deny"));
    ASSERT_TRUE(Settled([&] {
        return std::find(toasts.begin(), toasts.end(), "Play Again Request Denied") != toasts.end();
    }));
    // One more second, so that a late scene change, a reopened popup or a delayed server request
    // would still show up in the checks below.
    sim.Simulate(1);
    EXPECT_FALSE(driver.IsShown(POPUP));
    EXPECT_EQ(ShownScreen(), "WinnerScreen");
    EXPECT_EQ(RaceRequests(), 0u);
    EXPECT_NE(std::find(peerCalls.begin(), peerCalls.end(), "RpcDenyPlayAgainRequest(-1)"),
              peerCalls.end());
}

TEST_F(RematchExchangeTest, PlayAgainOnTheWinnerScreenAsksTheOpponent) {
    ASSERT_NO_FATAL_FAILURE(WinRace());
    ASSERT_TRUE(driver.Click("RaceWinnerScreen/Content/PlayAgain"));
    ASSERT_TRUE(Settled([&] { return !peerCalls.empty(); }));
    // Compares the whole list, so a second call of any name would fail it too; the 1 marks the
    // request as coming from the winner.
    EXPECT_EQ(peerCalls, std::vector<std::string>{"RpcSendPlayAgainRequest(1)"});
    EXPECT_EQ(RaceRequests(), 1u);
    // The room property must be set on the local client's current room as well; the test checks
    // that it exists, not its value.
    EXPECT_NE(local->CurrentRoom()->Property(GameConstants::PLAY_AGAIN_ROOM_NAME), nullptr);
}

TEST_F(RematchExchangeTest, WithTheOpponentGonePlayAgainIsRefusedAtOnce) {
    ASSERT_NO_FATAL_FAILURE(WinRace());
    ASSERT_TRUE(peer->LeaveRoom(true));
    // The click has to wait until the local client knows of the departure; earlier, the room would
    // still count two active players and the refusal would not be what is tested.
    ASSERT_TRUE(Until([&] { return local->CurrentRoom()->ActivePlayerCount() == 1; }));
    ASSERT_TRUE(driver.Click("RaceWinnerScreen/Content/PlayAgain"));
    ASSERT_TRUE(Settled([&] { return !toasts.empty(); }));
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Opponent left the race"), toasts.end());
    // Gives a request sent late the time to be counted, so the zero below means that none followed
    // the refusal.
    sim.Simulate(1);
    EXPECT_EQ(RaceRequests(), 0u);
}

}  // namespace
}  // namespace Korvane::Tests
