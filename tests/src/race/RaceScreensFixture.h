/*
 * Sets up the race screens for tests without a real race controller: button presses end up as
 * strings in a recorder that is installed for the length of one test. SetUp makes the local client
 * current before any scene exists, and a test then calls LoadRaceScene, which joins raceRoots and
 * extraRoots into one scene text, serves it through raceLibrary and steps the simulation until the
 * view controller stands. Changes to either roots string therefore count only before that call.
 * The room is separate: JoinBoth puts both clients into it, and OpponentQuits relies on that
 * having happened.
 */
#pragma once
// The race screens as the race scene holds them (the real layouts), a real APIManager on the
// HTTPS fake, two room clients in one Loopback room (the local player and the opponent) and a
// recording stand-in for the race controller.
#include "platform/device/ShareSheet.h"
#include "platform/device/Toast.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/RoomClient.h"
#include "race/RaceControls.h"
#include "tests/src/screens/StartScreensFixture.h"
#include "tests/support/ContentFiles.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvane::UI::Tests {

/// Writes down what the screens asked of the race controller.
class RecordingRaceControls : public RaceControls {
public:
    // One entry per call, in call order; the play-again entry also carries its flag, so a call
    // with true is stored as "playAgain(winner)".
    std::vector<std::string> calls;

    void OnConfirmedExitRaceButton() override { calls.push_back("exit"); }
    void OnPlayAgainButtonClicked(bool sendFromWinner) override {
        calls.push_back(sendFromWinner ? "playAgain(winner)" : "playAgain(loser)");
    }
    void OnAcceptPlayAgainRequestButtonClicked() override { calls.push_back("accept"); }
    void OnDenyPlayAgainRequestButtonClicked() override { calls.push_back("deny"); }
};

class RaceScreensTest : public StartScreensTest {
protected:
    static constexpr const char* ROOM = "race-room";
    /// The race scene's screens and popups, as in data/scenes/RaceHudSample.json.
    static constexpr const char* RACE_ROOTS = R"(
    {"name": "Services", "components": [{"type": "AnalyticsTracker"}, {"type": "APIManager"}]},
    {"name": "ViewController", "components": [{"type": "ViewController",
      "initScreen": "GameplayScreen",
      "screens": ["GameplayScreen", "RaceWinnerScreen", "RaceLoserScreen"],
      "screenNames": ["GameplayScreen", "WinnerScreen", "LoserScreen"],
      "popups": ["InformationPopup", "ExitRacePopup", "PlayagainPopup"],
      "popupNames": ["InformationPopup", "ExitRacePopup", "PlayAgainPopup"]}]},
    {"prefab": "ui/GameplayScreen.json", "overrides": [{"path": "", "type": "GameplayScreen",
      "popups": ["ExitRacePopup"], "popupNames": ["ExitRacePopup"]}]},
    {"prefab": "ui/RaceWinnerScreen.json", "overrides": [{"path": "", "type": "RaceWinnerScreen",
      "popups": ["PlayagainPopup"], "popupNames": ["PlayAgainPopup"]}]},
    {"prefab": "ui/RaceLoserScreen.json", "overrides": [{"path": "", "type": "RaceLoserScreen",
      "popups": ["PlayagainPopup"], "popupNames": ["PlayAgainPopup"]}]},
    {"prefab": "ui/InformationPopup.json"}, {"prefab": "ui/ExitRacePopup.json"},
    {"prefab": "ui/PlayagainPopup.json"}, {"prefab": "ui/LoadingScreen.json"})";

    void SetUp() override {
        StartScreensTest::SetUp();
        platform::RoomClient::SetCurrent(local.get());
        RaceControls::Install(&controls);
        platform::Toast::ClearQueued();
    }
    // The current client stays set while the base teardown runs and is cleared afterwards, before
    // the member that owns it is destroyed, so the global pointer never outlives the client.
    void TearDown() override {
        RaceControls::Remove(&controls);
        StartScreensTest::TearDown();
        platform::RoomClient::SetCurrent(nullptr);
        platform::Toast::ClearQueued();
    }

    /// Loads the race screens as the scene of that name (the exit popup reads the name).
    void LoadRaceScene(const std::string& sceneName = "CarMultiplayer") {
        // Must be set before the scene is registered, because raceLibrary compares requested paths
        // with this name when it is asked for a file.
        raceScene = sceneName;
        sceneText = std::string(R"({"roots": [)") + raceRoots + extraRoots + "]}";
        auto registered = platform::SceneFiles::Register(sim.engine(), sceneName, raceLibrary);
        ASSERT_TRUE(registered) << registered.Error();
        sim.engine().scenes.Register("Empty", [](platform::Scene&) {});
        sim.engine().scenes.LoadScene(sceneName);
        sim.Step(2);
        ASSERT_NE(UISystem::ViewController::Instance, nullptr);
    }

    /// Both players in one room.
    void JoinBoth() {
        // Both clients must be connected before the room calls, and the room must exist before the
        // opponent can join it. The last wait checks both sides: the opponent being in the room
        // does not yet mean that the local client counts two players.
        ASSERT_TRUE(Connect(*local));
        ASSERT_TRUE(Connect(*opponent));
        ASSERT_TRUE(local->CreateRoom(ROOM, platform::RoomOptions{.maxPlayers = 2}));
        ASSERT_TRUE(sim.SimulateUntil([&] { return local->InRoom(); }, 10));
        ASSERT_TRUE(opponent->JoinRoom(ROOM));
        ASSERT_TRUE(sim.SimulateUntil(
            [&] { return opponent->InRoom() && local->CurrentRoom()->PlayerCount() == 2; }, 10));
    }
    bool Until(const std::function<bool()>& done) { return sim.SimulateUntil(done, 10); }
    // Returns false at once if the connection cannot be started; otherwise it runs the simulation
    // until the client is ready or the limit of 10 is reached.
    bool Connect(platform::RoomClient& client) {
        client.appVersion = "1.0";
        return client.Connect() &&
               sim.SimulateUntil([&] { return client.IsConnectedAndReady(); }, 10);
    }
    // Waits on the local client's view of the room, so on return the local side already counts one
    // active player. Needs JoinBoth first, since the current room is dereferenced.
    void OpponentQuits() {
        ASSERT_TRUE(opponent->LeaveRoom(true));
        ASSERT_TRUE(
            sim.SimulateUntil([&] { return local->CurrentRoom()->ActivePlayerCount() == 1; }, 10));
    }

    // Each client gets its own backend, but all of them share the one service, which is what lets
    // them meet in the same room.
    std::unique_ptr<platform::RoomClient> NewClient(const std::string& nickname) {
        auto made = std::make_unique<platform::RoomClient>(
            sim.engine(), std::make_unique<platform::LoopbackBackend>(service));
        made->SetNickname(nickname);
        return made;
    }

    /// Toasts raised so far, oldest first.
    std::vector<std::string> Toasts() {
        // The subscription lasts only for the delivery, because the handler holds a reference to
        // this local vector.
        std::vector<std::string> shown;
        auto id = platform::Toast::Shown().Subscribe(
            [&](const std::string& text) { shown.push_back(text); });
        platform::Toast::DeliverQueued();
        platform::Toast::Shown().Unsubscribe(id);
        return shown;
    }

    // Declared before the clients because their initialisers call NewClient, which uses it;
    // members are destroyed in reverse, so the clients also go before the service.
    platform::LoopbackService service{sim.engine()};
    std::unique_ptr<platform::RoomClient> local = NewClient("asharider");
    std::unique_ptr<platform::RoomClient> opponent = NewClient("ravi");
    RecordingRaceControls controls;
    std::string raceScene;
    // A copy of the constant, so a test can edit it, for example to start on another screen.
    std::string raceRoots = RACE_ROOTS;
    std::string extraRoots;  ///< more roots for the race scene, each after a comma
    // Answers the path of the race scene from sceneText and every other path from the content
    // files. With raceScene "CarMultiplayer", "scenes/CarMultiplayer.json" gives the built text,
    // while "ui/ExitRacePopup.json" is read from disk.
    platform::PrefabLibrary raceLibrary{
        [this](const std::string& path) -> std::optional<std::string> {
            if (path == fmt::format("scenes/{}.json", raceScene)) return sceneText;
            return ReadContent(path);
        }};

private:
    static std::optional<std::string> ReadContent(const std::string& path) {
        return support::ReadContentFile(path);
    }
};

}  // namespace Korvane::UI::Tests
