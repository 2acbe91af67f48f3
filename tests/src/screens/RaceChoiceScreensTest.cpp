/*
 * Runs the betting list, the quick race list, the race setup screen and the vehicle screen's join
 * button against canned server replies and a simulated clock. A test first sets the reply and the
 * static GameConstants and GameEnums values it depends on, then loads a scene given as JSON text,
 * opens the screen or popup, and lets simulated time pass so that requests, animations and
 * messages can finish. It then reads texts, sprites, request counts and the same static values.
 * Because those values outlive a scene, the looped tests set them again for each case and load an
 * empty scene in between.
 */
#include "content/AssetBundlePreLoader.h"
#include "core/GameEnums.h"
#include "network/MultiplayerManager.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Image.h"
#include "screens/BetAmountSelectionItem.h"
#include "screens/BetAmountSelectionPopup.h"
#include "screens/CreateRaceScreen.h"
#include "screens/QuickRacePopup.h"
#include "screens/VehicleModeScreen.h"
#include "tests/src/screens/StartScreensFixture.h"
#include "ui/animations/ImageFiller.h"
#include "ui/animations/ImageScroller.h"

namespace Korvane::UI::Tests {
namespace {

using RaceChoiceTest = StartScreensTest;

constexpr const char* BETTING_AMOUNTS = "/afterauth/get_betting_amounts";
constexpr const char* MATCHMAKING_RECORDS = "/afterauth/get_match_making_records";
constexpr const char* REQUEST_RACE = "/afterauth/request_race";

// Two entries, of which only the waiting count of id 2 varies: Entries(3) yields users_waiting 3
// for the Rookie entry and leaves the free one at 0. The doubled braces are fmt's escape for
// literal ones; the single pair takes the number.
std::string Entries(int waitingAtTen) {
    return fmt::format(
        R"({{"status":1,"message":"ok","data":[
        {{"betting_amount_id":1,"betting_title":"Free Race","betting_amount":0,"winning_amount":0,
          "race_time":90,"race_distance":20,"users_waiting":0,"running_games":0}},
        {{"betting_amount_id":2,"betting_title":"Rookie","betting_amount":10,"winning_amount":18,
          "race_time":120,"race_distance":30,"users_waiting":{},"running_games":1}}]}})",
        waitingAtTen);
}

/// A scene whose vehicle screen is a stand-in the popups open over.
std::string PopupScene(const char* popupPrefab, const char* popupObject, const char* popupName) {
    return fmt::format(R"({{"name": "Services", "components": [{{"type": "APIManager"}}]}},
        {{"name": "ViewController", "components": [{{"type": "ViewController",
        "initScreen": "VehicalModeScreen", "screens": ["VehicleMode", "Lobby", "Home"],
        "screenNames": ["VehicalModeScreen", "RaceSelectionScreen", "HomeScreen"],
        "popups": ["InformationPopup", "{1}"], "popupNames": ["InformationPopup", "{2}"]}}]}},
        {{"prefab": "ui/InformationPopup.json"}}, {{"prefab": "{0}"}},)",
                       popupPrefab, popupObject, popupName) +
           StandInScreen("VehicleMode") + "," + StandInScreen("Lobby") + "," +
           StandInScreen("Home");
}

TEST_F(RaceChoiceTest, AnEntryPulsesWhilePlayersWaitAndASameCountKeepsThePulseGoing) {
    LoadScene(R"({"prefab": "ui/BetAmountSelectionItem.json"})");
    auto* item = sim.engine()
                     .scenes.ActiveScene()
                     .GetRootGameObjects()
                     .front()
                     ->GetComponent<BetAmountSelectionItem>();
    ASSERT_NE(item, nullptr);
    // Read before the first Fill, since the pulse changes this very colour and the last check
    // needs the untouched value.
    const platform::Color rest = item->buttonImage->color;
    // The seventh value is the waiting count, here 2, and it is what starts the pulse. The amount
    // of 0 makes the fee text fall back to the title.
    BetAmountSelectionData entry{7, "Free Race", 0, 0, 90, 20, 2, 0};
    item->Fill(entry);
    EXPECT_EQ(item->entryFeeText->text, "Free Race") << "a free entry shows its title";
    EXPECT_EQ(item->buttonCaption->text, "Player waiting: 2");
    sim.Simulate(0.25);
    const platform::Color midway = item->buttonImage->color;
    EXPECT_NE(midway.r, rest.r) << "the colour moves towards green";
    item->Fill(entry);  // the next refresh, the same count
    // No time passes between reading midway and this check, so a difference could come only from
    // Fill itself. A restart would throw the colour back towards its resting value at each refresh
    // of the list.
    EXPECT_EQ(item->buttonImage->color.r, midway.r) << "the pulse is not restarted";
    sim.Simulate(0.5);
    EXPECT_TRUE(item->Pulsing()) << "it repeats without end";
    // Both branches flip in one Fill: an amount of 10 is shown as a number instead of the title,
    // and a count of 0 empties the caption, ends the pulse and puts the resting colour back.
    entry.BettingAmount = 10;
    entry.WaitingUser = 0;
    item->Fill(entry);
    EXPECT_EQ(item->entryFeeText->text, "10");
    EXPECT_EQ(item->buttonCaption->text, "");
    EXPECT_FALSE(item->Pulsing());
    EXPECT_EQ(item->buttonImage->color.r, rest.r);
}

TEST_F(RaceChoiceTest, TheEntryListRefreshesEveryTenSecondsKeepingOneItemPerEntry) {
    // Has to be in place before Show, which sends the first request. Loading the scene alone sends
    // none, hence the count of exactly 1 below.
    fake.SetReply(BETTING_AMOUNTS, 200, Entries(0));
    LoadScene(PopupScene("ui/BetAmountSelectionPopup.json", "BetAmountSelectionPopup",
                         "BetAmountSelectionPopup"));
    auto* popup = Popup<BetAmountSelectionPopup>(PopupName::BetAmountSelectionPopup);
    popup->Show(ScreenOf(ScreenName::VehicalModeScreen), false);
    Settle();
    EXPECT_EQ(RequestCount(BETTING_AMOUNTS), 1u);
    ASSERT_EQ(popup->items.size(), 2u);
    // The items are keyed by betting_amount_id, not by position, so 2 is the Rookie entry. The
    // pointer is kept to tell an updated item from a rebuilt one after the refresh.
    BetAmountSelectionItem* rookie = popup->items.at(2);
    EXPECT_EQ(TextAt("BetAmountSelectionPopup/Content/Viewport/Rows/Entry1/Fee"), "Free Race");
    fake.SetReply(BETTING_AMOUNTS, 200, Entries(3));
    // Just past one ten-second interval and well short of two, so exactly one more request is due.
    // Settle then lets its reply reach the items.
    sim.Simulate(10.1);
    Settle();
    EXPECT_EQ(RequestCount(BETTING_AMOUNTS), 2u);
    ASSERT_EQ(popup->items.size(), 2u);
    EXPECT_EQ(popup->items.at(2), rookie) << "an entry seen before is updated, not made again";
    EXPECT_EQ(TextAt("BetAmountSelectionPopup/Content/Viewport/Rows/Entry2/Join/Waiting"),
              "Player waiting: 3");
    ASSERT_TRUE(driver.Click("BetAmountSelectionPopup/Content/Close"));
    // Gives the closing time to finish. After it both the map and the row objects are gone, so the
    // next opening starts from an empty list.
    sim.Step(30);
    EXPECT_TRUE(popup->items.empty());
    EXPECT_FALSE(driver.Find("BetAmountSelectionPopup/Content/Viewport/Rows/Entry1").Ok());
    // Long enough for two refreshes at the open popup's pace; a timer left running would raise the
    // count to 4.
    sim.Simulate(25);
    Settle();
    EXPECT_EQ(RequestCount(BETTING_AMOUNTS), 2u) << "no refresh while closed";
}

TEST_F(RaceChoiceTest, TheEntryTitleUnderlineFillsInAndTheChevronsRunWhileTheListIsOpen) {
    fake.SetReply(BETTING_AMOUNTS, 200, Entries(0));
    LoadScene(PopupScene("ui/BetAmountSelectionPopup.json", "BetAmountSelectionPopup",
                         "BetAmountSelectionPopup"));
    auto* underline = platform::GameObject::Find("BetAmountSelectionPopup/Content/TitleUnderline");
    auto* stripes = platform::GameObject::Find("BetAmountSelectionPopup/Content/EntryStripes");
    ASSERT_NE(underline, nullptr);
    ASSERT_NE(stripes, nullptr);
    auto* fill = underline->GetComponent<platform::Image>();
    auto* band = stripes->GetComponent<platform::Image>();
    ASSERT_TRUE(underline->GetComponent<UISystem::ImageFiller>());
    ASSERT_TRUE(stripes->GetComponent<UISystem::ImageScroller>());
    // Both components are already on their objects at this point, so a fill or scroll that started
    // with the scene instead of with the popup would show up in these steps.
    sim.Step(5);
    EXPECT_EQ(fill->fillAmount, 0) << "nothing moves before the popup opens";
    EXPECT_EQ(band->textureOffset.x, 0);

    auto* popup = Popup<BetAmountSelectionPopup>(PopupName::BetAmountSelectionPopup);
    popup->Show(ScreenOf(ScreenName::VehicalModeScreen), false);
    sim.Step(3);
    // Three steps after opening the line must still be under half, and a second later close to 1.
    // Together they rule out a fill that jumps straight to the end.
    EXPECT_LT(fill->fillAmount, 0.5f);
    sim.Simulate(1);
    EXPECT_NEAR(fill->fillAmount, 1, 0.05f);
    // Running to the right, and on for as long as the popup stays open.
    const float early = band->textureOffset.x;
    // The offset falls as the stripes run to the right, so progress is a negative number that
    // keeps getting smaller.
    EXPECT_LT(early, 0);
    sim.Simulate(3);
    // Another three seconds must take off more than 1, which a band that ran once and then halted
    // would not reach.
    EXPECT_LT(band->textureOffset.x, early - 1);

    ASSERT_TRUE(driver.Click("BetAmountSelectionPopup/Content/Close"));
    sim.Step(30);
    // Taken after the closing steps, because the band may still move while the popup is on its way
    // out.
    const float closed = band->textureOffset.x;
    sim.Simulate(2);
    EXPECT_EQ(band->textureOffset.x, closed) << "the band stops with the popup";
}

TEST_F(RaceChoiceTest, TheQuickRaceListShowsListedRoomsOnceAndHidesLockedForest) {
    // With 0 races counted against a threshold of 5, Forest is locked and its room is left out.
    // The Snow room stays in this list.
    GameConstants::RacesCountForEnableBikeMode = 5;
    GameConstants::TotalBattle = 0;
    // One record for each filter: the second R1 is a duplicate, Gone is missing from the lobby's
    // room list, F1 is on the locked Forest track. R1 and S1 remain.
    fake.SetReply(MATCHMAKING_RECORDS, 200, R"({"status":1,"message":"ok","data":[
        {"room_code":"R1","vehicle_type":"Car","track":"City","mode":"TargetSet",
         "betting_amount":"10.00","betting_amount_id":2},
        {"room_code":"R1","vehicle_type":"Car","track":"City","mode":"TargetSet",
         "betting_amount":"10.00","betting_amount_id":2},
        {"room_code":"Gone","vehicle_type":"Car","track":"City","mode":"TargetSet",
         "betting_amount":"10.00","betting_amount_id":2},
        {"room_code":"F1","vehicle_type":"Bike","track":"Forest","mode":"TimeEvent",
         "betting_amount":"50.00","betting_amount_id":3},
        {"room_code":"S1","vehicle_type":"Bike","track":"Snow","mode":"TimeEvent",
         "betting_amount":"50.00","betting_amount_id":7}]})");
    LoadScene(PopupScene("ui/QuickRacePopup.json", "QuickRacePopup", "QuickMatchPopup") +
              R"(, {"name": "Multiplayer", "components": [{"type": "MultiplayerManager"}]})");
    ASSERT_NE(MultiplayerManager::Instance, nullptr);
    // Instance exists only once the scene has loaded, and the list must be filled before Show
    // because the records are matched against it.
    MultiplayerManager::Instance->currentRoomList = {"R1", "F1", "S1"};
    auto* popup = Popup<QuickRacePopup>(PopupName::QuickMatchPopup);
    popup->Show(ScreenOf(ScreenName::VehicalModeScreen), false);
    Settle();
    EXPECT_EQ(popup->Shown(), (std::set<std::string>{"R1", "S1"}));
    // Rows are numbered from 0 over the rooms shown, not over the records: S1 is the fifth record
    // but the second row, Room1.
    EXPECT_EQ(TextAt("QuickRacePopup/Content/Viewport/Rows/Room1/Track"), "Snow");
    EXPECT_EQ(TextAt("QuickRacePopup/Content/Viewport/Rows/Room1/Amount"), "50.00");
    auto track =
        driver.Get<platform::Image>("QuickRacePopup/Content/Viewport/Rows/Room1/TrackImage");
    ASSERT_TRUE(track) << track.Error();
    EXPECT_EQ(track.Value()->sprite, "pictures/themes/City.png") << "every track but Forest";
    EXPECT_FALSE(driver.Find("QuickRacePopup/Content/Viewport/Rows/Room2").Ok());
    // The lobby no longer lists the room when the player takes it.
    MultiplayerManager::Instance->currentRoomList = {"R1"};
    // The row is still there because it was built from the earlier reply; the room list is looked
    // at again on the click. That second look keeps the player from being sent after a room that
    // has gone.
    ASSERT_TRUE(driver.Click("QuickRacePopup/Content/Viewport/Rows/Room1/Join"));
    sim.Step();
    EXPECT_EQ(Message(), "Room is full, please try to join another room");
    EXPECT_TRUE(IsCurrent(ScreenName::VehicalModeScreen));
    // Lets the message close by itself before the next click.
    sim.Simulate(3.5);
    ASSERT_TRUE(driver.Click("QuickRacePopup/Content/Viewport/Rows/Room0/Join"));
    sim.Step(2);
    // A successful join hands the record over through static values: the code, the amount "10.00"
    // parsed to 10, the betting id 2 and the theme.
    EXPECT_EQ(GameConstants::JoineeRoomName, "R1");
    EXPECT_EQ(GameConstants::JoineeBettingAmount, 10.0f);
    EXPECT_EQ(GameConstants::BettingId, 2);
    EXPECT_EQ(GameEnums::themeType, ThemeType::City);
    // A status other than 1 must clear the rooms shown before, not merely leave them standing
    // under the info text.
    fake.SetReply(MATCHMAKING_RECORDS, 200, R"({"status":0,"message":"none"})");
    popup->GetMatchmakingRecords();
    Settle();
    EXPECT_TRUE(popup->Shown().empty());
    EXPECT_EQ(TextAt("QuickRacePopup/Content/Info"), "Player's Matchmaking not found");
}

class CreateRaceTest : public StartScreensTest {
protected:
    CreateRaceScreen& Load() {
        LoadScene(R"({"name": "Services", "components": [{"type": "APIManager"}]},
            {"name": "ViewController", "components": [{"type": "ViewController",
            "initScreen": "VehicalModeScreen",
            "screens": ["CreateRaceScreen", "VehicleMode", "Download"],
            "screenNames": ["CreateRaceScreen", "VehicalModeScreen", "AssetBundleDownloadScreen"],
            "popups": ["InformationPopup"], "popupNames": ["InformationPopup"]}]},
            {"prefab": "ui/CreateRaceScreen.json"}, {"prefab": "ui/InformationPopup.json"},)" +
                  StandInScreen("VehicleMode") + "," + StandInScreen("Download"));
        Controller().ChangeScreen(ScreenName::CreateRaceScreen);
        Settle();
        return *Controller().GetScreen<CreateRaceScreen>(ScreenName::CreateRaceScreen);
    }
};

TEST_F(CreateRaceTest, TheRaceTypesFollowWhatTheConfigurationEnables) {
    struct Case {
        int targetSet, timeEvent;
        bool selectorsShown;
        RaceType expected;
    };
    // Every case enters with TimeEvent chosen. With {1, 0} the choice is moved to TargetSet, with
    // {0, 0} it falls back to TargetSet, and with {1, 1} it stays at TimeEvent and the selectors
    // appear, there being something to choose.
    for (const Case& c :
         {Case{1, 0, false, RaceType::TargetSet}, Case{0, 1, false, RaceType::TimeEvent},
          Case{0, 0, false, RaceType::TargetSet}, Case{1, 1, true, RaceType::TimeEvent}}) {
        SCOPED_TRACE(fmt::format("{} {}", c.targetSet, c.timeEvent));
        GameConstants::TargetSetEnable = c.targetSet;
        GameConstants::TimeEventEnable = c.timeEvent;
        GameEnums::raceItem = RaceItem::PlayWithMoney;
        // Set again each round: the first case leaves TargetSet behind, which would change what
        // the next one starts from.
        GameEnums::raceType = RaceType::TimeEvent;
        GameConstants::JoinPrivateRoom = false;
        CreateRaceScreen& setup = Load();
        EXPECT_EQ(setup.raceTypeSelectors->activeSelf(), c.selectorsShown);
        EXPECT_EQ(GameEnums::raceType, c.expected);
        EXPECT_EQ(setup.raceTypeText->text,
                  c.expected == RaceType::TimeEvent ? "TIME-EVENT" : "TARGET-SET");
        EXPECT_EQ(setup.headerText->text, "Join Race");
        // Desert is the last theme, so a single Next has to come round to City.
        GameEnums::themeType = ThemeType::Desert;
        ASSERT_TRUE(driver.Click("CreateRaceScreen/Content/Setup/Theme/Selectors/Next"));
        EXPECT_EQ(GameEnums::themeType, ThemeType::City) << "the themes wrap around";
        EXPECT_EQ(setup.themeThumbnail->sprite, "pictures/themes/City.png");
        sim.engine().scenes.LoadScene("Empty");
        sim.Step(2);
    }
}

TEST_F(CreateRaceTest, TheActionButtonChecksDownloadsThemeLocksPracticeAndModeInThatOrder) {
    GameConstants::RacesCountForEnableBikeMode = 5;
    // One race of the five needed leaves 5 - 1 = 4, the number in both lock messages.
    GameConstants::TotalBattle = 1;
    GameConstants::TargetSetEnable = 1;
    GameConstants::TimeEventEnable = 1;
    fake.SetReply(REQUEST_RACE, 200, R"({"status":0,"message":"Insufficient balance"})");
    // An empty scene under the name the practice loads, so the load succeeds and the active
    // scene's name can be checked.
    sim.engine().scenes.Register("CarPractice", [](platform::Scene&) {});
    struct Case {
        const char* what;
        int64_t pending;
        RaceItem item;
        ThemeType theme;
        RaceType raceType;
        const char* message;  ///< empty: the practice scene loads
    };
    // The early cases also break later rules, which is what proves the order: the first has a
    // pending download, a locked theme and a locked mode, yet reports the download. The last
    // passes every local check and so reaches the server.
    const Case cases[] = {
        {"downloads first", 1, RaceItem::Practice, ThemeType::Forest, RaceType::TimeEvent,
         "Please download additional resources to continue gameplay"},
        {"a locked theme", 0, RaceItem::Practice, ThemeType::Snow, RaceType::TimeEvent,
         "Play 4 more real money races to unlock the theme"},
        {"a practice ignores the mode", 0, RaceItem::Practice, ThemeType::City, RaceType::TimeEvent,
         ""},
        {"a locked mode", 0, RaceItem::PlayWithMoney, ThemeType::Desert, RaceType::TimeEvent,
         "Play 4 more real money races to unlock the mode"},
        {"the server's refusal", 0, RaceItem::PlayWithMoney, ThemeType::Desert, RaceType::TargetSet,
         "Insufficient balance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameEnums::raceItem = c.item;
        CreateRaceScreen& setup = Load();
        // The pending size, theme and race type are set after Load, so showing the screen cannot
        // replace them before the click reads them.
        setup.pendingDownloadSize = c.pending;
        GameEnums::themeType = c.theme;
        GameEnums::raceType = c.raceType;
        const size_t requests = RequestCount(REQUEST_RACE);
        ASSERT_TRUE(driver.Click("CreateRaceScreen/Content/JoinRoom"));
        Settle();
        // The comparison adds 0 or 1. It is 1 for the last case alone, so a case stopped by a
        // local check, or a practice, must send nothing.
        EXPECT_EQ(RequestCount(REQUEST_RACE), requests + (c.raceType == RaceType::TargetSet &&
                                                          c.item == RaceItem::PlayWithMoney));
        if (*c.message) {
            EXPECT_EQ(Message(), c.message);
            EXPECT_EQ(sim.engine().scenes.ActiveSceneName(), SCENE);
        } else {
            EXPECT_EQ(sim.engine().scenes.ActiveSceneName(), "CarPractice");
        }
        sim.engine().scenes.LoadScene("Empty");
        sim.Step(2);
    }
}

TEST_F(RaceChoiceTest, AJoinAboveTheAllowedLatencyIsRefused) {
    LoadScene(R"({"name": "ViewController", "components": [{"type": "ViewController",
        "initScreen": "VehicalModeScreen", "screens": ["VehicleModeScreen", "Setup"],
        "screenNames": ["VehicalModeScreen", "CreateRaceScreen"],
        "popups": ["InformationPopup"], "popupNames": ["InformationPopup"]}]},
        {"prefab": "ui/VehicleModeScreen.json"}, {"prefab": "ui/InformationPopup.json"},)" +
              StandInScreen("Setup"));
    auto* screen = Controller().GetScreen<VehicleModeScreen>(ScreenName::VehicalModeScreen);
    GameEnums::raceItem = RaceItem::Practice;
    GameConstants::MaxAllowedPingLatency = 0.2f;
    screen->maxPing.clear();
    // The sixth sample pushes out the 9.0, leaving 5 x 0.3 / 5 = 0.3, above the limit of 0.2. With
    // all six kept the mean would be 10.5 / 6 = 1.75.
    for (double seconds : {9.0, 0.3, 0.3, 0.3, 0.3, 0.3})
        screen->AddPing(seconds);
    EXPECT_NEAR(screen->Latency(), 0.3, 1e-9) << "the mean of the last five";
    ASSERT_TRUE(driver.Click("VehicleModeScreen/Content/Join"));
    sim.Step();
    EXPECT_EQ(Message(), "Low Internet connection");
    EXPECT_TRUE(IsCurrent(ScreenName::VehicalModeScreen));
    // Five new samples replace all the old ones, so the mean drops to 0.1 and the same button now
    // lets the player through.
    for (int i = 0; i < 5; ++i)
        screen->AddPing(0.1);
    sim.Simulate(3.5);
    ASSERT_TRUE(driver.Click("VehicleModeScreen/Content/Join"));
    sim.Step(2);
    EXPECT_TRUE(IsCurrent(ScreenName::CreateRaceScreen));
}

}  // namespace
}  // namespace Korvane::UI::Tests
