/*
 * Drives the winner and loser screens through their buttons and checks the rematch request, the
 * popup that answers one, the picture of the win with its share, and the ways back to the start
 * scene. The tests open a screen in a loaded race scene, click by path and then read the results
 * from several places: requests at the fake server, calls recorded by the race controls, toasts,
 * messages and the share record. Rematch tests set the server's reply before the click, since the
 * screens act on it. Events about rejoining a room are raised directly.
 */
#include "race/PlayagainPopup.h"
#include "race/RaceLoserScreen.h"
#include "race/RaceWinnerScreen.h"

#include "api/APIManager.h"
#include "network/DisconnectsRecovery.h"
#include "platform/engine/DataFolder.h"
#include "platform/render/Renderer.h"
#include "tests/src/race/RaceScreensFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace Korvane::UI::Tests {
namespace {

using ::testing::HasSubstr;

constexpr const char* REQUEST_RACE = "/afterauth/request_race";
constexpr const char* POPUP = "PlayagainPopup";
constexpr const char* STORE = "https://play.google.com/store/apps/details?id=";

/// A display whose pictures are written a few frames after they were asked for, as a phone's
/// screenshot is: the test writes the file when it likes.
class SlowCaptureRenderer : public platform::Renderer {
public:
    // The paths asked for, in order, so that a test can count the captures and write the file
    // itself.
    std::vector<std::filesystem::path> requested;
    void RenderFrame() override { ++frames; }
    // Reports success although no file exists yet; this is what makes the screen wait for the
    // picture.
    bool Capture(const std::filesystem::path& path) override {
        requested.push_back(path);
        return true;
    }
    platform::Picture ReadFrame() override { return {}; }
    bool DrawsPixels() const override { return true; }
};

class RaceResultScreensTest : public RaceScreensTest {
protected:
    void SetUp() override {
        RaceScreensTest::SetUp();
        LoadRaceScene();
        // The ways home load a scene named "Start", so an empty one is registered as their
        // destination.
        sim.engine().scenes.Register("Start", [](platform::Scene&) {});
        platform::BuildSettings::Set("storeAddress", STORE);
    }

    // Both lookups dereference the result, so they need the race scene with its screens, which
    // SetUp() loads.
    RaceWinnerScreen& Winner() {
        return *Controller().GetScreen<RaceWinnerScreen>(ScreenName::WinnerScreen);
    }
    RaceLoserScreen& Loser() {
        return *Controller().GetScreen<RaceLoserScreen>(ScreenName::LoserScreen);
    }
    // The half second gives the screen time to open. It also counts towards the winner screen's
    // three-second delay, which the picture tests include in their sums.
    void Open(ScreenName screen) {
        Controller().ChangeScreen(screen);
        sim.Simulate(0.5);
    }
    /// The last share written to the data folder's record, or an empty object.
    static nlohmann::json LastShare() {
        // The record holds one JSON object per line, and the last line that is not empty is the
        // newest share. If the file is missing, the loop does not run and an empty object comes
        // back.
        std::ifstream in(platform::DataFolder::File(platform::ShareSheet::RECORD_FILE));
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        return last.empty() ? nlohmann::json::object() : nlohmann::json::parse(last);
    }
    // Returns void because a fatal GoogleTest assertion leaves the function with a plain return.
    static void WriteFile(const std::filesystem::path& path) {
        ASSERT_TRUE(platform::DataFolder::Ensure());
        // The text is no real image; the tests look at paths and at the file's existence. The
        // temporary stream closes at the end of the statement, so the file is complete before the
        // caller goes on.
        std::ofstream(path) << "png";
    }
    bool FooterShown() {
        return driver.IsShown("RaceWinnerScreen/Content/PlayAgain") &&
               driver.IsShown("RaceWinnerScreen/Content/Share") &&
               driver.IsShown("RaceWinnerScreen/Content/Home") &&
               driver.IsShown("RaceWinnerScreen/Content/TopBar");
    }
    // Not the opposite of FooterShown(): with some of the four parts visible and others not, both
    // return false, so a half-hidden footer fails either check.
    bool FooterHidden() {
        return !driver.IsShown("RaceWinnerScreen/Content/PlayAgain") &&
               !driver.IsShown("RaceWinnerScreen/Content/Share") &&
               !driver.IsShown("RaceWinnerScreen/Content/Home") &&
               !driver.IsShown("RaceWinnerScreen/Content/TopBar");
    }
};

// --- the rematch request

enum class Room { Alone, OpponentQuit, NoRoom };
// GoogleTest picks this up through the type of its argument and prints the name of the case in its
// output.
void PrintTo(Room room, std::ostream* out) {
    *out << (room == Room::Alone          ? "Alone"
             : room == Room::OpponentQuit ? "OpponentQuit"
                                          : "NoRoom");
}

// Covers three ways to have no opponent: one who left the room, one who quit, and no room joined
// at all.
class OpponentGoneTest : public RaceResultScreensTest,
                         public ::testing::WithParamInterface<Room> {};

TEST_P(OpponentGoneTest, PlayAgainWithTheOpponentGoneSaysSoAndSendsNothing) {
    // NoRoom skips the joining, so both screens are then used without any room.
    if (GetParam() != Room::NoRoom) {
        ASSERT_NO_FATAL_FAILURE(JoinBoth());
    }
    if (GetParam() == Room::OpponentQuit) {
        ASSERT_NO_FATAL_FAILURE(OpponentQuits());
    }
    if (GetParam() == Room::Alone) {
        ASSERT_TRUE(opponent->LeaveRoom(false));
        // The departure takes time to reach the local player, so the test waits until the room
        // counts one player before it clicks.
        ASSERT_TRUE(Until([&] { return local->CurrentRoom()->PlayerCount() == 1; }));
    }
    // The server would grant the race, so the silence checked below comes from the screen's own
    // decision and not from a refusal.
    fake.SetReply(REQUEST_RACE, 200, R"({"status":1})");
    for (ScreenName screen : {ScreenName::WinnerScreen, ScreenName::LoserScreen}) {
        Open(screen);
        const std::string root =
            screen == ScreenName::WinnerScreen ? "RaceWinnerScreen" : "RaceLoserScreen";
        ASSERT_TRUE(driver.Click(root + "/Content/PlayAgain")) << driver.DescribeShown();
        Settle();
        // Exactly one toast is expected in each pass, so the second reading must not contain the
        // first one's toast again.
        EXPECT_EQ(Toasts(), std::vector<std::string>{"Opponent left the race"}) << root;
    }
    EXPECT_EQ(RequestCount(REQUEST_RACE), 0u);
    EXPECT_TRUE(controls.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Rooms, OpponentGoneTest,
                         ::testing::Values(Room::Alone, Room::OpponentQuit, Room::NoRoom));

TEST_F(RaceResultScreensTest, AGrantedRaceSendsTheRematchRequestFromEitherScreen) {
    ASSERT_NO_FATAL_FAILURE(JoinBoth());
    // The request has to carry this id as text: 7 becomes "7" in the betting_amount_id field.
    GameConstants::BettingId = 7;  // the entry of the race just run
    fake.SetReply(REQUEST_RACE, 200, R"({"status":1,"message":"ok"})");
    Open(ScreenName::WinnerScreen);
    ASSERT_TRUE(driver.Click("RaceWinnerScreen/Content/PlayAgain"));
    Settle();
    Open(ScreenName::LoserScreen);
    ASSERT_TRUE(driver.Click("RaceLoserScreen/Content/PlayAgain"));
    Settle();
    // The recorded calls must come in click order, and each names the screen it came from.
    EXPECT_EQ(controls.calls, (std::vector<std::string>{"playAgain(winner)", "playAgain(loser)"}));
    // A fatal check, because the next line indexes the first request.
    ASSERT_EQ(RequestCount(REQUEST_RACE), 2u);
    EXPECT_EQ(RequestsTo(REQUEST_RACE)[0].Field("betting_amount_id"), "7");
    EXPECT_TRUE(Toasts().empty());
}

// One server reply that must not lead to a rematch, with the text the player should see for it.
struct RefusalCase {
    const char* name;
    int httpStatus;
    const char* body;
    const char* shown;  ///< part of the message shown
};
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedRematchTest : public RaceResultScreensTest,
                           public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedRematchTest, ARefusedOrFailedRequestShowsWhyAndTheRequestStaysHere) {
    ASSERT_NO_FATAL_FAILURE(JoinBoth());
    fake.SetReply(REQUEST_RACE, GetParam().httpStatus, GetParam().body);
    Open(ScreenName::LoserScreen);
    ASSERT_TRUE(driver.Click("RaceLoserScreen/Content/PlayAgain"));
    Settle();
    // A substring is enough, as the server error case fixes just the code "500" and not the whole
    // sentence.
    EXPECT_THAT(Message(), HasSubstr(GetParam().shown));
    EXPECT_TRUE(controls.calls.empty());
    EXPECT_TRUE(IsCurrent(ScreenName::LoserScreen));
    // The message closes by itself.
    sim.Simulate(3.5);
    // The message was on show before the 3.5 seconds passed, so an empty text now means that it
    // went away without a click.
    EXPECT_EQ(Message(), "");
}

// A refusal arrives as HTTP 200 with status 0 and its own message, which is shown. A body that is
// not JSON falls back to a general text, and an HTTP failure shows its code.
INSTANTIATE_TEST_SUITE_P(
    Replies, RefusedRematchTest,
    ::testing::Values(RefusalCase{"LowBalance", 200,
                                  R"({"status":0,"message":"Insufficient balance"})",
                                  "Insufficient balance"},
                      RefusalCase{"Unreadable", 200, "not json", "Something went wrong"},
                      RefusalCase{"ServerError", 500, "", "500"}));

TEST_F(RaceResultScreensTest, WithServerCallsOffPlayAgainSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(JoinBoth());
    // The switch is static, so it is turned back on once Settle() has let the click run its
    // course.
    APIManager::useAPI = false;
    Open(ScreenName::WinnerScreen);
    ASSERT_TRUE(driver.Click("RaceWinnerScreen/Content/PlayAgain"));
    Settle();
    APIManager::useAPI = true;
    EXPECT_EQ(RequestCount(REQUEST_RACE), 0u);
    EXPECT_TRUE(controls.calls.empty());
}

// --- the popup that answers the opponent's request

TEST_F(RaceResultScreensTest, AcceptingAsksTheServerAndThenTheRaceController) {
    ASSERT_NO_FATAL_FAILURE(JoinBoth());
    fake.SetReply(REQUEST_RACE, 200, R"({"status":1})");
    Open(ScreenName::LoserScreen);
    Loser().ShowPlayAgainPopup();
    sim.Simulate(0.5);
    ASSERT_TRUE(driver.IsShown(POPUP));
    // The popup is shared by both screens and must point back to the one that opened it.
    EXPECT_EQ(Controller().GetPopup<PlayagainPopup>(PopupName::PlayAgainPopup)->parentScreen,
              &Loser());
    ASSERT_TRUE(driver.Click("PlayagainPopup/Content/Accept"));
    Settle();
    // The race controls hear of the acceptance when the server has granted it; the refusal test
    // that follows gets no call at all.
    EXPECT_EQ(controls.calls, std::vector<std::string>{"accept"});
    EXPECT_EQ(RequestCount(REQUEST_RACE), 1u);
    // The race controller hides it when it answers.
    Loser().HidePlayAgainPopup();
    sim.Simulate(0.5);
    EXPECT_FALSE(driver.IsShown(POPUP));
}

TEST_F(RaceResultScreensTest, AnAcceptanceTheServerRefusesShowsItsMessageOverTheScreen) {
    ASSERT_NO_FATAL_FAILURE(JoinBoth());
    fake.SetReply(REQUEST_RACE, 200, R"({"status":0,"message":"Insufficient balance"})");
    Open(ScreenName::WinnerScreen);
    Winner().ShowPlayAgainPopup();
    sim.Simulate(0.5);
    ASSERT_TRUE(driver.Click("PlayagainPopup/Content/Accept"));
    Settle();
    EXPECT_EQ(Message(), "Insufficient balance");
    // The opponent must not be told of an acceptance that the server refused.
    EXPECT_TRUE(controls.calls.empty());
}

// No room is joined and no reply is set here, since denying needs neither.
TEST_F(RaceResultScreensTest, DenyingTellsTheRaceControllerWithoutAskingTheServer) {
    Open(ScreenName::WinnerScreen);
    Winner().ShowPlayAgainPopup();
    sim.Simulate(0.5);
    ASSERT_TRUE(driver.Click("PlayagainPopup/Content/Deny"));
    Settle();
    EXPECT_EQ(controls.calls, std::vector<std::string>{"deny"});
    EXPECT_EQ(RequestCount(REQUEST_RACE), 0u);
}

TEST_F(RaceResultScreensTest, ClosingOnlyHidesTheQuestion) {
    Open(ScreenName::LoserScreen);
    Loser().ShowPlayAgainPopup();
    sim.Simulate(0.5);
    ASSERT_TRUE(driver.Click("PlayagainPopup/Content/Close"));
    sim.Simulate(0.5);
    EXPECT_FALSE(driver.IsShown(POPUP));
    // Closing is not an answer: neither "accept" nor "deny" may be recorded, and the screen
    // beneath stays usable.
    EXPECT_TRUE(controls.calls.empty());
    EXPECT_TRUE(driver.IsShown("RaceLoserScreen/Content/PlayAgain"));
}

// --- the picture of the win and its share

TEST_F(RaceResultScreensTest, TheButtonsGoForThePictureAfterThreeSecondsAndComeBackWithIt) {
    // Declaring the renderer is enough to put it in use; its list of requests fills without any
    // further hook-up.
    SlowCaptureRenderer display;
    // A picture left from before would make the new one look finished at once.
    std::filesystem::remove(RaceWinnerScreen::ScreenShotPath());
    Open(ScreenName::WinnerScreen);  // 0.5 s
    // 0.5 seconds from Open() plus 2.3 make 2.8, just short of the three seconds; the 0.4 that
    // follow bring it to 3.2, just past them.
    sim.Simulate(2.3);
    EXPECT_TRUE(FooterShown());
    EXPECT_TRUE(display.requested.empty());
    sim.Simulate(0.4);
    EXPECT_TRUE(FooterHidden());
    // Checked fatally because the path is read from the first entry next.
    ASSERT_EQ(display.requested.size(), 1u);
    EXPECT_EQ(display.requested[0], platform::DataFolder::File("WinScreen.png"));
    // Another second without a file must leave the buttons hidden, which shows that they wait for
    // the picture and not for a fixed time.
    sim.Simulate(1);
    EXPECT_TRUE(FooterHidden());
    WriteFile(display.requested[0]);
    sim.Step(2);
    EXPECT_TRUE(FooterShown());
    // The count is still one, so the return of the buttons has not started another capture.
    EXPECT_EQ(display.requested.size(), 1u);
}

TEST_F(RaceResultScreensTest, WithoutADisplayTheButtonsComeBackAtOnce) {
    Open(ScreenName::WinnerScreen);
    // Together with Open() this makes 3.5 seconds, past the moment of the capture. With no display
    // there is no file to wait for, so the buttons must be back already.
    sim.Simulate(3);
    EXPECT_TRUE(FooterShown());
    EXPECT_FALSE(std::filesystem::exists(RaceWinnerScreen::ScreenShotPath()));
}

TEST_F(RaceResultScreensTest, SharingBeforeAnyPictureAttachesTheInvitationThenThePicture) {
    std::filesystem::remove(RaceWinnerScreen::ScreenShotPath());
    Open(ScreenName::WinnerScreen);
    ASSERT_TRUE(driver.Click("RaceWinnerScreen/Content/Share"));
    nlohmann::json share = LastShare();
    EXPECT_EQ(share.value("title", ""), "Share");
    // The link is the storeAddress setting from SetUp() followed by the application id.
    EXPECT_EQ(share.value("text", ""),
              "I Won the Race. Download the korvane using this link: "
              "https://play.google.com/store/apps/details?id=in.korvane.test");
    // With no picture on disk the share falls back to the invitation image.
    EXPECT_EQ(share.value("file", ""), platform::DataFolder::File("Invite.png").string());
    EXPECT_EQ(share.value("mimeType", ""), "image/png");

    // The file is looked for at the moment of the click, so writing it now changes the next share
    // while the screen stays open.
    WriteFile(RaceWinnerScreen::ScreenShotPath());
    ASSERT_TRUE(driver.Click("RaceWinnerScreen/Content/Share"));
    EXPECT_EQ(LastShare().value("file", ""), RaceWinnerScreen::ScreenShotPath().string());
}

// --- the way home and the connection that comes back

TEST_F(RaceResultScreensTest, HomeLoadsTheStartSceneFromEitherScreen) {
    for (const char* home : {"RaceWinnerScreen/Content/Home", "RaceLoserScreen/Content/Home"}) {
        // The first pass ends in the start scene, so the race scene is loaded again for the
        // second.
        LoadRaceScene();
        // Index 4 is the first letter after "Race": 'W' in "RaceWinnerScreen" and 'L' in
        // "RaceLoserScreen".
        Open(home[4] == 'W' ? ScreenName::WinnerScreen : ScreenName::LoserScreen);
        ASSERT_TRUE(driver.Click(home)) << home;
        sim.Step(2);
        EXPECT_EQ(sim.engine().scenes.ActiveSceneName(), "Start") << home;
    }
}

TEST_F(RaceResultScreensTest, ARejoinToARoomTheOpponentLeftEndsTheGame) {
    ASSERT_NO_FATAL_FAILURE(JoinBoth());
    Open(ScreenName::WinnerScreen);
    // With the opponent still in the room, a successful rejoin must change nothing.
    DisconnectsRecovery::OnRejoinRoomSuccess.Raise();
    sim.Step();
    EXPECT_EQ(sim.engine().scenes.ActiveSceneName(), "CarMultiplayer");  // the opponent is here

    ASSERT_NO_FATAL_FAILURE(OpponentQuits());
    DisconnectsRecovery::OnRejoinRoomSuccess.Raise();
    // These three checks run before any step: the screen change and the message happen inside
    // Raise(), while the scene load is merely pending and completes in the step after them.
    EXPECT_TRUE(IsCurrent(ScreenName::GameplayScreen));
    EXPECT_EQ(Message(), "Game Disconnected, Please join another game");
    EXPECT_TRUE(sim.engine().scenes.LoadPending());
    sim.Step();
    EXPECT_EQ(sim.engine().scenes.ActiveSceneName(), "Start");
}

TEST_F(RaceResultScreensTest, AFailedRejoinEndsTheGameOnlyWhileConnected) {
    Open(ScreenName::WinnerScreen);
    DisconnectsRecovery::OnRejoinRoomFailed.Raise();  // not connected: nothing
    sim.Step(2);
    EXPECT_EQ(sim.engine().scenes.ActiveSceneName(), "CarMultiplayer");
    // The same event is raised again with a connection, so the connection alone makes the
    // difference between staying and leaving.
    ASSERT_TRUE(Connect(*local));
    DisconnectsRecovery::OnRejoinRoomFailed.Raise();
    sim.Step(2);
    EXPECT_EQ(sim.engine().scenes.ActiveSceneName(), "Start");
}

TEST_F(RaceResultScreensTest, AHiddenWinnerScreenDoesNotHearTheRejoin) {
    Open(ScreenName::LoserScreen);
    // The player is connected, so the missing scene change cannot be put down to the connection;
    // it shows that the winner screen does not listen while another screen is open.
    ASSERT_TRUE(Connect(*local));
    DisconnectsRecovery::OnRejoinRoomFailed.Raise();
    sim.Step(2);
    EXPECT_EQ(sim.engine().scenes.ActiveSceneName(), "CarMultiplayer");
}

}  // namespace
}  // namespace Korvane::UI::Tests
