/*
 * Runs the matchmaking screen against an in-memory room service, with simulated time and a fake
 * server. The local client has to be connected and inside a room before the scene loads, which
 * EnterRoom takes care of. One test then lets the countdown run with nobody joining, while the
 * other brings in a second client on the same service and follows the room to the start of the
 * race. Both read the outcome from the room, the screen's texts and the number of requests sent.
 */
#include "screens/MatchMakingScreen.h"

#include "core/GameEnums.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/RoomClient.h"
#include "tests/src/screens/StartScreensFixture.h"

namespace Korvane::UI::Tests {
namespace {

constexpr const char* CREATE_RACE = "/afterauth/create_race_record";
constexpr const char* CREATE_RECORD = "/afterauth/create_match_making_record";
constexpr const char* REMOVE_RECORD = "/afterauth/remove_match_making_record";

// Owns the room service and the local player's client, and makes that client the current one for
// the length of a test.
class MatchMakingScreenTest : public StartScreensTest {
protected:
    void SetUp() override {
        StartScreensTest::SetUp();
        fake.SetReply(CREATE_RACE, 200, R"({"status":1,"message":"ok"})");
        // The theme starts as City so that the change to Desert after the second player joins can
        // be seen.
        GameEnums::raceItem = RaceItem::PlayWithMoney;
        GameEnums::themeType = ThemeType::City;
        // The countdown length, in seconds, on which the timings in both tests are based.
        GameConstants::MatchMakingTime = 20;
        GameConstants::UniqueRoomCode = "KRCODE";
        sim.engine().scenes.SetBuildOrder({SCENE, "CarMultiplayer"});
        local = Client("local");
        platform::RoomClient::SetCurrent(local.get());
    }
    void TearDown() override {
        // The current client is a plain pointer to an object this fixture owns, so it is cleared
        // before the base class tears down and before the client is destroyed.
        platform::RoomClient::SetCurrent(nullptr);
        StartScreensTest::TearDown();
    }

    // Each client gets its own backend over the one shared service, which is how two clients can
    // meet in a room. Nickname and properties are set before connecting. The id is built from the
    // name: "ben" gives "ben-id", which the race request later carries as the opponent's id.
    std::unique_ptr<platform::RoomClient> Client(const char* name) {
        auto made = std::make_unique<platform::RoomClient>(
            sim.engine(), std::make_unique<platform::LoopbackBackend>(rooms));
        made->SetNickname(name);
        made->SetPlayerProperties({{"an", int32_t{1}}, {"uid", std::string(name) + "-id"}});
        made->Connect();
        return made;
    }

    /// The local player alone in a new room, on the matchmaking screen.
    void EnterRoom() {
        // Connecting takes simulated time, and the room is created only once the client reports
        // ready.
        ASSERT_TRUE(sim.SimulateUntil([&] { return local->IsConnectedAndReady(); }, 5));
        platform::RoomOptions options;
        options.maxPlayers = 2;
        options.playerTtl = 120000;
        options.customProperties = {{"ra", 10.0f}};
        ASSERT_TRUE(local->CreateRoom(std::nullopt, options));
        ASSERT_TRUE(sim.SimulateUntil([&] { return local->InRoom(); }, 5));
        // The screens and screenNames lists are matched by position, so the sample screen Lobby
        // stands for RaceSelectionScreen.
        LoadScene(R"({"name": "Services", "components": [{"type": "APIManager"}]},
            {"name": "ViewController", "components": [{"type": "ViewController",
            "initScreen": "MatchMakingScreen", "screens": ["MatchMakingScreen", "Lobby"],
            "screenNames": ["MatchMakingScreen", "RaceSelectionScreen"],
            "popups": ["InformationPopup"], "popupNames": ["InformationPopup"]}]},
            {"prefab": "ui/MatchMakingScreen.json"}, {"prefab": "ui/InformationPopup.json"},)" +
                  StandInScreen("Lobby"));
        Settle();
    }

    // Declared before the client on purpose: members are destroyed in reverse order, so the
    // service outlives the backend that refers to it.
    platform::LoopbackService rooms{sim.engine()};
    std::unique_ptr<platform::RoomClient> local;
};

TEST_F(MatchMakingScreenTest, AloneTheRoomIsLeftWithFifteenSecondsLeftAndTheLobbyOpensAtZero) {
    EnterRoom();
    // Matches the 10.0f that EnterRoom puts into the room's properties, written without decimals.
    EXPECT_EQ(TextAt("MatchMakingScreen/Content/BetAmount"), "Bet Amount: 10");
    EXPECT_EQ(RequestCount(CREATE_RECORD), 1u) << "the master records the open race";
    // With a countdown of 20, this leaves about 15.5 seconds, just before the room is given up.
    // The next 1.5 seconds bring it to about 14, past the mark, and the final 15 carry it below
    // zero.
    sim.Simulate(4.5);
    EXPECT_TRUE(local->InRoom());
    EXPECT_TRUE(IsCurrent(ScreenName::MatchMakingScreen));
    sim.Simulate(1.5);
    Settle();
    EXPECT_FALSE(local->InRoom()) << "15 s left: the room is left";
    EXPECT_EQ(RequestCount(REMOVE_RECORD), 1u);
    EXPECT_TRUE(IsCurrent(ScreenName::MatchMakingScreen)) << "the screen stays until 0";
    sim.Simulate(15);
    EXPECT_TRUE(IsCurrent(ScreenName::RaceSelectionScreen));
}

TEST_F(MatchMakingScreenTest, ASecondPlayerHidesCancelFixesTheThemeAndTheMasterLoadsTheRace) {
    EnterRoom();
    auto opponent = Client("ben");
    ASSERT_TRUE(sim.SimulateUntil([&] { return opponent->IsConnectedAndReady(); }, 5));
    // The room was created without a name, so the opponent has to take the one the service gave it
    // from the local client.
    ASSERT_TRUE(opponent->JoinRoom(local->CurrentRoom()->name));
    ASSERT_TRUE(sim.SimulateUntil([&] { return local->CurrentRoom()->PlayerCount() == 2; }, 5));
    Settle();
    EXPECT_EQ(TextAt("MatchMakingScreen/Content/Opponent/Name"), "ben");
    EXPECT_FALSE(driver.IsShown("MatchMakingScreen/Content/Cancel"));
    ASSERT_EQ(RequestCount(CREATE_RACE), 1u);
    EXPECT_EQ(RequestsTo(CREATE_RACE).front().Field("opponent_id"), "ben-id");
    EXPECT_EQ(GameEnums::themeType, ThemeType::Desert);
    EXPECT_EQ(TextAt("MatchMakingScreen/Content/Theme"), "Desert") << "event 121 came back";
    EXPECT_FALSE(local->CurrentRoom()->scene) << "not before the pause";
    // Long enough for the pause before the race to pass; only then may the room hold a scene.
    sim.Simulate(5.5);
    ASSERT_TRUE(local->CurrentRoom()->scene.has_value());
    EXPECT_EQ(*local->CurrentRoom()->scene, platform::RoomValue("CarMultiplayer"));
    // The scene is set on the local client's side and reaches the opponent's copy of the room a
    // little later, hence the wait.
    ASSERT_TRUE(sim.SimulateUntil([&] { return opponent->CurrentRoom()->scene.has_value(); }, 2));
    // Together with the 5.5 seconds before, this goes past the whole countdown of 20, so a timer
    // still acting on the room would have left it by now.
    sim.Simulate(20);
    EXPECT_TRUE(local->InRoom()) << "the countdown leaves a full room be";
    EXPECT_EQ(RequestCount(CREATE_RACE), 1u) << "one race record per room";
}

}  // namespace
}  // namespace Korvane::UI::Tests
