/*
 * Shows the lobby with a stored login and checks how it acts on the server's answer to the
 * automatic login. LoadLobby sets the login flag and key and then loads a scene whose first screen
 * is the lobby, so the request goes out as part of loading and its reply has to be set beforehand.
 * The outcome is read from the current screen, the two popups and the static GameConstants.
 * Further tests cover a lobby without a login, repeated showings, and a room left over from a
 * race.
 */
#include "screens/RaceSelectionScreen.h"

#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/RoomClient.h"
#include "screens/AppUpdatePopup.h"
#include "tests/src/screens/StartScreensFixture.h"

namespace Korvane::UI::Tests {
namespace {

constexpr const char* AUTO_LOGIN = "/afterauth/auto_login";

class RaceSelectionScreenTest : public StartScreensTest {
protected:
    void SetUp() override {
        StartScreensTest::SetUp();
        // A static flag that outlives the test which sets it; left on, it could keep the update
        // prompt from opening in the tests that expect it.
        AppUpdatePopup::postponedThisRun = false;
        fake.SetReply("/beforeauth/get_app_configuration_variables", 200,
                      R"({"status":1,"message":"","data":{"RACES_COUNT_FOR_ENABLE_BIKE_MODE":5}})");
        fake.SetReply("/afterauth/get_current_balance", 200,
                      R"({"status":1,"message":"","data":{"wallet_balance":10,)"
                      R"("winning_balance":4,"usable_balance":6}})");
    }

    // The key is stored whatever the flag says, so a test without a login shows that the flag
    // alone decides whether the server is asked.
    void LoadLobby(bool login) {
        GameConstants::Login = login;
        GameConstants::AuthKey = "stored-key";
        LoadScene(R"({"name": "Services", "components": [{"type": "AnalyticsTracker"},
              {"type": "APIManager"}]},
            {"name": "ViewController", "components": [{"type": "ViewController",
            "initScreen": "RaceSelectionScreen", "screens": ["RaceSelectionScreen", "Signup"],
            "screenNames": ["RaceSelectionScreen", "SignupScreen"],
            "popups": ["InformationPopup", "AppUpdatePopup"],
            "popupNames": ["InformationPopup", "AppUpdatePopup"]}]},
            {"prefab": "ui/RaceSelectionScreen.json"}, {"prefab": "ui/InformationPopup.json"},
            {"prefab": "ui/AppUpdatePopup.json"},)" +
                  StandInScreen("Signup"));
        Settle();
    }
};

TEST_F(RaceSelectionScreenTest, TheStoredLoginRefreshActsOnTheReplyStatus) {
    struct Case {
        int status;
        const char* body;
        bool login;
        UISystem::ScreenName screen;
        std::string message;
        bool updatePrompt;
    };
    // Status 1 stores the profile, 3 ends the login and goes to the sign-up, 10 only shows its
    // message, and 11 opens the update prompt while the information popup stays empty. Neither 10
    // nor 11 touches the login.
    const Case cases[] = {
        {1,
         R"({"status":1,"message":"ok","data":{"user_id":42,"player_name":"Ravi","phone":"98",)"
         R"("email":"r@x.in","auth_key":"fresh-key","email_verification_status":"Y",)"
         R"("wallet_balance":50,"winning_balance":20,"usable_balance":30,"web_token":"tok",)"
         R"("races":{"total":7,"win":4,"lose":3}}})",
         true, UISystem::ScreenName::RaceSelectionScreen, "", false},
        {3, R"({"status":3,"message":"Session expired"})", false,
         UISystem::ScreenName::SignupScreen, "Session expired", false},
        {10, R"({"status":10,"message":"Server busy"})", true,
         UISystem::ScreenName::RaceSelectionScreen, "Server busy", false},
        {11, R"({"status":11,"message":"Please update"})", true,
         UISystem::ScreenName::RaceSelectionScreen, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Cleared for each case, or the values stored by the status 1 case would still be there
        // for the refusals after it.
        GameConstants::PlayerName = "";
        GameConstants::autoLoginSuccess = false;
        fake.SetReply(AUTO_LOGIN, 200, c.body);
        LoadLobby(true);
        EXPECT_EQ(bool(GameConstants::Login), c.login);
        EXPECT_TRUE(IsCurrent(c.screen));
        EXPECT_EQ(Message(), c.message);
        auto* update = Controller().GetPopup<AppUpdatePopup>(PopupName::AppUpdatePopup);
        EXPECT_EQ(update->isActive(), c.updatePrompt);
        // Follows status 1 alone: with 10 and 11 the player stays in the lobby, but that does not
        // count as a successful login.
        EXPECT_EQ(GameConstants::autoLoginSuccess, c.status == 1);
        // Refused, the key is gone; only shown a message, it stays.
        const std::string key = c.status == 3 ? "" : c.status == 1 ? "fresh-key" : "stored-key";
        EXPECT_EQ(GameConstants::AuthKey.Get(), key);
        if (c.status == 1) {
            EXPECT_EQ(std::string(GameConstants::PlayerName), "Ravi");
            EXPECT_EQ(std::string(GameConstants::UserId), "42");
            EXPECT_EQ(GameConstants::AuthKey.Get(), "fresh-key");
            EXPECT_FLOAT_EQ(GameConstants::TotalBattle, 7);
            EXPECT_FLOAT_EQ(GameConstants::WinBattle, 4);  // the balance reply may land last
            EXPECT_TRUE(GameConstants::EmailVerified);
            EXPECT_EQ(driver.ReadText("RaceSelectionScreen/Content/PlayerName").Value(), "Ravi");
        }
        // Takes the lobby down so that the next LoadLobby shows it afresh and sends a new request.
        sim.engine().scenes.LoadScene("Empty");
        sim.Step(2);
    }
}

TEST_F(RaceSelectionScreenTest, AnUnreadableStoredLoginReplyChecksNobodyIn) {
    // The first seven bodies are not a complete JSON object and get the fixed text. The last two
    // parse and even carry status 1, but without a profile in data they must not count as a login,
    // and the server's own message is shown.
    const struct {
        const char* body;
        const char* message;
    } replies[] = {
        {"null", RaceSelectionScreen::LOGIN_UNREADABLE},
        {"", RaceSelectionScreen::LOGIN_UNREADABLE},
        {"not json", RaceSelectionScreen::LOGIN_UNREADABLE},
        {"[]", RaceSelectionScreen::LOGIN_UNREADABLE},
        {"42", RaceSelectionScreen::LOGIN_UNREADABLE},
        {"\"ok\"", RaceSelectionScreen::LOGIN_UNREADABLE},
        {"{\"status\":1", RaceSelectionScreen::LOGIN_UNREADABLE},
        {R"({"status":1,"message":"No profile","data":null})", "No profile"},
        {R"({"status":1,"message":"No profile","data":[]})", "No profile"},
    };
    for (const auto& [body, message] : replies) {
        SCOPED_TRACE(body);
        // A non-empty name, so that a reply wrongly taken as a profile would be noticed when it
        // blanks or replaces it.
        GameConstants::PlayerName = "Kept";
        GameConstants::autoLoginSuccess = false;
        fake.SetReply(AUTO_LOGIN, 200, body);
        LoadLobby(true);
        EXPECT_EQ(Message(), message);
        EXPECT_FALSE(GameConstants::autoLoginSuccess);
        EXPECT_EQ(GameConstants::AuthKey.Get(), "stored-key");
        EXPECT_EQ(std::string(GameConstants::PlayerName), "Kept");
        // The login stays as it was: the next showing of the lobby asks again.
        EXPECT_TRUE(GameConstants::Login);
        EXPECT_TRUE(IsCurrent(ScreenName::RaceSelectionScreen));
        sim.engine().scenes.LoadScene("Empty");
        sim.Step(2);
    }
}

TEST_F(RaceSelectionScreenTest, WithoutAStoredLoginItGoesToTheSignUpAndAsksNothing) {
    LoadLobby(false);
    EXPECT_TRUE(IsCurrent(ScreenName::SignupScreen));
    EXPECT_EQ(RequestCount(AUTO_LOGIN), 0u);
    // Marked hidden, so the lobby can be shown again.
    EXPECT_FALSE(ScreenOf(ScreenName::RaceSelectionScreen)->isActive());
}

TEST_F(RaceSelectionScreenTest, EveryShowChecksTheStoredLoginAgain) {
    // Status 10 leaves both the login and the screen as they are, so the second showing starts
    // from the same state as the first.
    fake.SetReply(AUTO_LOGIN, 200, R"({"status":10,"message":"Hello"})");
    LoadLobby(true);
    EXPECT_EQ(RequestCount(AUTO_LOGIN), 1u);
    // Leaving and returning inside the same scene: the check belongs to the showing of the lobby,
    // not to its creation.
    Controller().ChangeScreen(ScreenName::SignupScreen);
    Controller().ChangeScreen(ScreenName::RaceSelectionScreen);
    Settle();
    EXPECT_EQ(RequestCount(AUTO_LOGIN), 2u);
}

TEST_F(RaceSelectionScreenTest, ContinueOnTheUpdatePromptLeavesTheLobbyUsableForTheRun) {
    fake.SetReply(AUTO_LOGIN, 200, R"({"status":11,"message":"Please update"})");
    LoadLobby(true);
    auto* update = Controller().GetPopup<AppUpdatePopup>(PopupName::AppUpdatePopup);
    ASSERT_TRUE(update->isActive());
    // The reply is still status 11 when the lobby asks again, so only the remembered choice to
    // continue can keep the prompt shut.
    update->OnContinueButtonClicked();
    Settle();
    EXPECT_EQ(RequestCount(AUTO_LOGIN), 2u) << "the lobby shown again checks the login again";
    EXPECT_FALSE(update->isActive()) << "and does not trap the player in the prompt";
    EXPECT_TRUE(IsCurrent(ScreenName::RaceSelectionScreen));
}

TEST_F(RaceSelectionScreenTest, BackFromARaceWithoutARematchTheRaceRoomIsLeft) {
    // Declared before the client, whose backend is built on it, so at the end of the test the
    // client is destroyed first.
    platform::LoopbackService rooms{sim.engine()};
    platform::RoomClient client(sim.engine(), std::make_unique<platform::LoopbackBackend>(rooms));
    platform::RoomClient::SetCurrent(&client);
    client.Connect();
    // Connecting and entering a room finish over simulated time, so each is waited for, up to 5
    // seconds, before the next call relies on it.
    ASSERT_TRUE(sim.SimulateUntil([&] { return client.IsConnectedAndReady(); }, 5));
    platform::RoomOptions options;
    options.maxPlayers = 2;
    ASSERT_TRUE(client.CreateRoom(std::nullopt, options));
    ASSERT_TRUE(sim.SimulateUntil([&] { return client.InRoom(); }, 5));
    // Without a rematch the lobby has to give up the room. Set before LoadLobby, since the room is
    // left as the lobby is shown.
    GameConstants::PlayAgain = false;
    fake.SetReply(AUTO_LOGIN, 200, R"({"status":10,"message":"Hello"})");
    LoadLobby(true);
    EXPECT_TRUE(sim.SimulateUntil([&] { return !client.InRoom(); }, 5))
        << "a search from the lobby could not start inside the old room";
    EXPECT_TRUE(IsCurrent(ScreenName::RaceSelectionScreen));
    // The scene goes first, while the client is still current. The pointer is then cleared because
    // the client is a local and would leave it dangling.
    sim.engine().scenes.LoadScene("Empty");
    sim.Step(2);
    platform::RoomClient::SetCurrent(nullptr);
}

}  // namespace
}  // namespace Korvane::UI::Tests
