/*
 * Drives the settings popup and the popups behind it through real clicks, back-key presses and
 * simulated time, with an in-process fake in place of the server. Each test sets the reply for a
 * path, opens a popup over a screen, lets the request finish, then checks the texts, the current
 * screen, the stored values and the fields that were sent. The fixture's scene, the GameConstants
 * values and the fake's replies are the state the steps share, so a reply has to be set before the
 * popup that asks for it opens. The page builders and row helpers serve the FAQ tests.
 */
#include "screens/ContactUsPopup.h"
#include "screens/FAQDetails.h"
#include "screens/FAQPopup.h"
#include "screens/LogoutPopup.h"
#include "screens/RulesPopup.h"
#include "screens/SettingPopup.h"
#include "screens/TermsAndConditionPopup.h"
#include "tests/src/screens/ProfileScreensFixture.h"

#include "platform/device/UrlOpener.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/UiLayout.h"

#include <fmt/format.h>

#include <fstream>

namespace Korvane::UI::Tests {
namespace {

constexpr const char* WENT_WRONG = "Something went wrong, please try again later";

// Signs a player in before the scene loads and gives each test two ways in: OpenSettings for the
// settings popup itself, OpenFromSettings for a popup behind one of its buttons. Both start from
// the home screen, so tests that expect to land elsewhere really see a screen change.
class InformationPopupsTest : public ProfileScreensTest {
protected:
    static constexpr double ANIMATION_SECONDS = 0.5;  ///< past a popup's show or hide
    SettingPopup* settings = nullptr;
    UISystem::Screen* home = nullptr;

    // The login values are stored before LoadScene, because objects may read them while the scene
    // comes up. The popup and screen pointers can only be looked up afterwards, once the scene
    // exists.
    void SetUp() override {
        ProfileScreensTest::SetUp();
        GameConstants::Login = true;
        GameConstants::AuthKey = "key-1";
        GameConstants::UserFullName = "Fast Rider";
        LoadScene();
        settings = Popup<SettingPopup>(PopupName::SettingPopup);
        home = ScreenOf(ScreenName::HomeScreen);
        // Pairs each popup object with the name it is shown under. RulesPopup is not among them,
        // which is why its test shows it through CanvasUtility instead of a settings button.
        settings->popupViews = {
            {Popup<UISystem::Popup>(PopupName::FAQPopup), PopupName::FAQPopup},
            {Popup<UISystem::Popup>(PopupName::LogoutPopup), PopupName::LogoutPopup},
            {Popup<UISystem::Popup>(PopupName::ContactUsPopup), PopupName::ContactUsPopup},
            {Popup<UISystem::Popup>(PopupName::TermsAndConditionPopup),
             PopupName::TermsAndConditionPopup}};
        // Six different names let a test tell from the sprite alone which switch was drawn and in
        // which state.
        settings->music_on = "music_on.png";
        settings->music_off = "music_off.png";
        settings->sound_on = "sound_on.png";
        settings->sound_off = "sound_off.png";
        settings->vibration_on = "vibration_on.png";
        settings->vibration_off = "vibration_off.png";
    }

    void OpenSettings() {
        UISystem::CanvasUtility::ShowPopups(home, PopupName::SettingPopup);
        sim.Step();
    }
    /// Opens one of the settings' popups from its button.
    void OpenFromSettings(const char* button) {
        // The button name is appended to the popup's content path, so "FAQ" clicks
        // SettingPopup/Content/FAQ. ASSERT_TRUE returns from the function on failure, so this
        // helper has to stay void.
        OpenSettings();
        auto clicked = driver.Click(std::string("SettingPopup/Content/") + button);
        ASSERT_TRUE(clicked) << clicked.Error();
        // The popup's request is answered first, then the show animation runs out, so callers find
        // both the data and the final layout in place.
        Settle();
        sim.Simulate(ANIMATION_SECONDS);
    }
};

TEST_F(InformationPopupsTest, SettingsSwitchesFlipTheStoredFlagsAndTheirPictures) {
    // Set before the popup opens, so that the first pictures prove the stored flag is read on
    // showing: sound starts off while music, left alone, starts on.
    GameConstants::Sound = false;
    OpenSettings();
    EXPECT_EQ(settings->musicImage->sprite, "music_on.png");
    EXPECT_EQ(settings->soundImage->sprite, "sound_off.png");
    EXPECT_EQ(TextAt("SettingPopup/Content/Version"), "v 1.2.3");

    ASSERT_TRUE(driver.Click("SettingPopup/Content/Music/Switch"));
    ASSERT_TRUE(driver.Click("SettingPopup/Content/Sound/Switch"));
    ASSERT_TRUE(driver.Click("SettingPopup/Content/Vibration/Switch"));
    EXPECT_EQ(settings->musicImage->sprite, "music_off.png");
    EXPECT_EQ(settings->soundImage->sprite, "sound_on.png");
    EXPECT_EQ(settings->vibrationImage->sprite, "vibration_off.png");
    // Kept in the settings store, not in the popup.
    auto& store = platform::SettingsStore::Current();
    // The fallback of -1 separates a flag stored as 0 from one that was never written. Music and
    // vibration go from on to 0, sound from off to 1.
    EXPECT_EQ(store.GetInt("MUSIC", -1), 0);
    EXPECT_EQ(store.GetInt("SOUND", -1), 1);
    EXPECT_EQ(store.GetInt("VIBRATION", -1), 0);

    // A second click has to bring the flag back, which shows that the switch toggles and does not
    // just turn things off.
    ASSERT_TRUE(driver.Click("SettingPopup/Content/Music/Switch"));
    EXPECT_TRUE(GameConstants::Music);
    EXPECT_EQ(settings->musicImage->sprite, "music_on.png");
}

TEST_F(InformationPopupsTest, SettingsContinueAndTheBackKeyGoToTheLobby) {
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back);
        // The previous pass ended in the lobby, so each pass has to return to the home screen
        // before it opens the settings again.
        Controller().ChangeScreen(ScreenName::HomeScreen);
        OpenSettings();
        if (back)
            driver.PressBack();
        else
            ASSERT_TRUE(driver.Click("SettingPopup/Content/Continue"));
        sim.Step(2);
        EXPECT_FALSE(settings->IsEnable());
        EXPECT_TRUE(IsCurrent(ScreenName::RaceSelectionScreen));
    }
}

TEST_F(InformationPopupsTest, LogoutClearsTheLoginFlagAndKeyAndGoesToSignUpEvenOffline) {
    // A failing reply is chosen on purpose: if logging out depended on the answer, the checks
    // below would fail.
    fake.SetReply("/afterauth/logout", 500, "");
    OpenFromSettings("Logout");
    ASSERT_TRUE(driver.IsShown("LogoutPopup"));
    ASSERT_TRUE(driver.Click("LogoutPopup/Content/Yes"));
    // Nothing waits for the server.
    EXPECT_FALSE(GameConstants::Login);
    EXPECT_TRUE(IsCurrent(ScreenName::SignupScreen));
    EXPECT_EQ(Visits().back(), "SignupScreen<LogoutPopup");
    // Only now does the 500 reply arrive. The screen is checked again afterwards because a late
    // failure must not move the player away from sign-up.
    Settle();
    auto sent = RequestsTo("/afterauth/logout");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Field("auth_key"), "key-1");
    EXPECT_TRUE(IsCurrent(ScreenName::SignupScreen));
    // Logging out drops the login flag and the key but leaves the rest of the stored profile, here
    // the name, in place.
    EXPECT_EQ(GameConstants::UserFullName.Get(), "Fast Rider");
    // The request went with the key; the device keeps none.
    EXPECT_EQ(GameConstants::AuthKey.Get(), "");
    // std::nullopt means that the entry is gone from the store, which is stricter than finding it
    // there with a blank value.
    EXPECT_EQ(platform::SecureStore::Current().Get(GameConstants::AuthKey.Key()), std::nullopt);
}

// The dismissing button sits at Content/Continue, next to Content/Yes. Besides the closed popup,
// the test needs the login flag, the screen and the request list unchanged, so that the dismissal
// has no side effect.
TEST_F(InformationPopupsTest, LogoutNoOnlyClosesThePopup) {
    OpenFromSettings("Logout");
    ASSERT_TRUE(driver.Click("LogoutPopup/Content/Continue"));
    sim.Simulate(ANIMATION_SECONDS);
    EXPECT_FALSE(driver.IsShown("LogoutPopup"));
    EXPECT_TRUE(GameConstants::Login);
    EXPECT_TRUE(IsCurrent(ScreenName::HomeScreen));
    EXPECT_TRUE(RequestsTo("/afterauth/logout").empty());
}

/// A FAQ server of `pages` pages with two questions each, named after their page.
support::HttpsFake::Handler FaqPages(int pages) {
    // Doubled braces are literal JSON braces to fmt, while {0} and {1} take the requested page and
    // the page count. With 3 pages, a request for page 2 gives "page":2, "max_page_num":3 and the
    // questions Q2a and Q2b. The page is echoed from the request, so the rows reveal which page
    // was asked for.
    return [pages](const support::HttpsFake::Request& request) {
        const std::string page = request.Field("page");
        return support::HttpsFake::Reply{
            200, fmt::format(R"({{"status":1,"message":"","data":{{"page":{0},"max_page_num":{1},
                "records":[{{"faq_question":"Q{0}a","faq_answer":"A{0}a"}},
                           {{"faq_question":"Q{0}b","faq_answer":"A{0}b"}}]}}}})",
                             page, pages)};
    };
}

// Reads the question texts in the order of the popup's items. Each row must carry an FAQDetails
// component, since its pointer is used directly.
std::vector<std::string> Questions(const FAQPopup& popup) {
    std::vector<std::string> out;
    for (platform::GameObject* row : popup.items)
        out.push_back(row->GetComponent<FAQDetails>()->question->text);
    return out;
}

// With a single page both buttons are inactive altogether. With several pages they stay visible
// and only lose interactable at the first and last page, as the next test shows.
TEST_F(InformationPopupsTest, FaqWithOnePageKeepsThePageButtonsHidden) {
    fake.SetHandler("/beforeauth/get_faqs", FaqPages(1));
    OpenFromSettings("FAQ");
    auto* faq = Popup<FAQPopup>(PopupName::FAQPopup);
    EXPECT_EQ(Questions(*faq), (std::vector<std::string>{"Q1a", "Q1b"}));
    EXPECT_FALSE(faq->nextButton->gameObject().activeSelf());
    EXPECT_FALSE(faq->prevButton->gameObject().activeSelf());
}

TEST_F(InformationPopupsTest, FaqNextAndPreviousLoadTheirPageAndReplaceTheRows) {
    fake.SetHandler("/beforeauth/get_faqs", FaqPages(3));
    OpenFromSettings("FAQ");
    auto* faq = Popup<FAQPopup>(PopupName::FAQPopup);
    EXPECT_TRUE(faq->nextButton->gameObject().activeSelf());
    EXPECT_TRUE(faq->nextButton->interactable);
    EXPECT_FALSE(faq->prevButton->interactable);

    ASSERT_TRUE(driver.Click("FAQPopup/Content/Next"));
    Settle();
    EXPECT_EQ(RequestsTo("/beforeauth/get_faqs").back().Field("page"), "2");
    EXPECT_EQ(Questions(*faq), (std::vector<std::string>{"Q2a", "Q2b"}));
    // Counts the children in the scene as well as the popup's own list: rows left over from page 1
    // would make this 4 even if items had been refilled correctly.
    EXPECT_EQ(faq->contentParent->transform().childCount(), 2u);
    EXPECT_TRUE(faq->nextButton->interactable);
    EXPECT_TRUE(faq->prevButton->interactable);

    ASSERT_TRUE(driver.Click("FAQPopup/Content/Next"));
    Settle();
    EXPECT_EQ(Questions(*faq), (std::vector<std::string>{"Q3a", "Q3b"}));
    EXPECT_FALSE(faq->nextButton->interactable);

    ASSERT_TRUE(driver.Click("FAQPopup/Content/Previous"));
    Settle();
    EXPECT_EQ(RequestsTo("/beforeauth/get_faqs").back().Field("page"), "2");
    // The popup went from page 3 back to 2, and both the request and its own counter have to agree
    // on that.
    EXPECT_EQ(faq->page, 2);

    // Closing removes the rows; the page is kept for the next opening.
    driver.PressBack();
    // The rows are checked only after the hide animation has had time to finish.
    sim.Simulate(ANIMATION_SECONDS);
    EXPECT_TRUE(faq->items.empty());
    EXPECT_EQ(faq->contentParent->transform().childCount(), 0u);
    EXPECT_TRUE(IsCurrent(ScreenName::HomeScreen));
}

/// A FAQ server of `pages` pages with ten questions each, every answer a long paragraph.
support::HttpsFake::Handler LongFaqPages(int pages) {
    // The long answers make ten rows taller than the visible list, which the scrolling test needs.
    // The records are joined by hand: the comma goes before each record except the first, so the
    // array has no trailing comma.
    return [pages](const support::HttpsFake::Request& request) {
        const std::string page = request.Field("page");
        std::string records;
        for (int i = 0; i < 10; ++i)
            records += fmt::format(
                R"({}{{"faq_question":"Question {} of page {}?","faq_answer":"{}"}})", i ? "," : "",
                i, page,
                "Winnings are paid to the account you verified; a withdrawal takes up to three "
                "working days and is shown in the wallet history until it is settled.");
        return support::HttpsFake::Reply{
            200, fmt::format(R"({{"status":1,"message":"","data":{{"page":{},"max_page_num":{},
                "records":[{}]}}}})",
                             page, pages, records)};
    };
}

// Walks from the object up through its parents until the ancestor or the root is reached. An
// object counts as below itself, so graphics on the row object are matched too.
bool IsBelow(const platform::GameObject& object, const platform::GameObject& ancestor) {
    for (const platform::Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

// Checks clipping, dragging and paging on a list longer than its viewport. Screen y grows upwards
// here: a rectangle's y is its lower edge and y + height its upper one, which is how the
// comparisons with the title and the buttons are to be read.
TEST_F(InformationPopupsTest, FaqRowsScrollInsideTheirListAndLeaveTheButtonsTappable) {
    fake.SetHandler("/beforeauth/get_faqs", LongFaqPages(2));
    OpenFromSettings("FAQ");
    auto* faq = Popup<FAQPopup>(PopupName::FAQPopup);
    ASSERT_EQ(faq->items.size(), 10u);
    auto* list = driver.Get<platform::ScrollRect>("FAQPopup/Content/Viewport").Value();
    // The scroll area must move the same object the popup fills with rows; otherwise dragging
    // would leave the rows where they are.
    ASSERT_EQ(list->content, faq->contentParent->GetComponent<platform::RectTransform>());

    // The layout is refreshed before each reading, so that the bounds belong to the current state
    // of the scene and not to an earlier pass.
    auto boundsOf = [&](std::string_view path) {
        ui.Refresh();
        return platform::UiLayout::PlacementOf(*driver.Find(path).Value())->ScreenBounds();
    };
    const platform::Rect view = boundsOf("FAQPopup/Content/Viewport");
    const platform::Rect title = boundsOf("FAQPopup/Content/Title");
    const platform::Rect next = boundsOf("FAQPopup/Content/Next");
    EXPECT_LE(view.y + view.height, title.y) << "the list starts below the title";
    EXPECT_GE(view.y, next.y + next.height) << "and ends above the page buttons";

    // Every part of every row is clipped to the list; the rows past its end are not drawn.
    auto checkRows = [&] {
        // Counts rows with at least one graphic in the draw list; adding the bool adds 0 or 1 per
        // row, however many graphics the row has.
        size_t rowsDrawn = 0;
        for (platform::GameObject* row : faq->items) {
            bool drawn = false;
            for (const platform::UiCanvasBatch& batch : ui.drawList().batches)
                for (const platform::UiDrawItem& item : batch.items) {
                    // Draw items are matched to a row by ancestry, since its texts and pictures
                    // are separate objects beneath it.
                    if (!IsBelow(item.graphic->gameObject(), *row)) continue;
                    drawn = true;
                    EXPECT_TRUE(item.clipped) << item.graphic->gameObject().name;
                    EXPECT_EQ(item.clip, view);
                }
            rowsDrawn += drawn;
        }
        // At least one row must be drawn, or the clip checks above would pass without having
        // looked at anything. Fewer than all ten must be drawn, which shows that rows outside the
        // list are skipped.
        EXPECT_GT(rowsDrawn, 0u);
        EXPECT_LT(rowsDrawn, faq->items.size());
    };
    checkRows();

    // Dragged far past its end, the list stops with its last row on its lower edge.
    const platform::Vector2 middle{view.x + view.width / 2, view.y + view.height / 2};
    // The drag goes up in 20 moves of 200 units with a step after each, 4000 in all, and is
    // released at the same point as the last move.
    ui.input().PointerDown(middle);
    for (int i = 1; i <= 20; ++i) {
        ui.input().PointerMove(middle + platform::Vector2{0, 200.0f * static_cast<float>(i)});
        sim.Step();
    }
    ui.input().PointerUp(middle + platform::Vector2{0, 4000});
    sim.Simulate(2);
    // Position 0 is the end of the list and 1 its top. The two simulated seconds before this give
    // the list time to come back from being pulled too far.
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0, 1e-3);
    const platform::GameObject& last = *faq->items.back();
    EXPECT_NEAR(platform::UiLayout::PlacementOf(last)->ScreenBounds().y, view.y, 0.5f);
    checkRows();

    // Clicking Next from the scrolled-down state also shows that the rows do not cover the page
    // buttons.
    ASSERT_TRUE(driver.Click("FAQPopup/Content/Next"));
    Settle();
    EXPECT_EQ(RequestsTo("/beforeauth/get_faqs").back().Field("page"), "2");
    EXPECT_EQ(faq->items.size(), 10u);
    EXPECT_NEAR(list->verticalNormalizedPosition(), 1, 1e-3) << "a new page starts at the top";
    auto closed = driver.Click("FAQPopup/Content/Close");
    ASSERT_TRUE(closed) << closed.Error();
    sim.Step(2);
    EXPECT_TRUE(IsCurrent(ScreenName::HomeScreen));
}

// The status is 1, so the reply counts as a success and only the absent data can cause the
// message.
TEST_F(InformationPopupsTest, FaqWithoutDataSaysSomethingWentWrong) {
    fake.SetReply("/beforeauth/get_faqs", 200, R"({"status":1,"message":"x"})");
    OpenFromSettings("FAQ");
    EXPECT_EQ(Message(), WENT_WRONG);
}

// A good reply fills the texts first. Each later case then reloads the popup with a bad reply and
// expects the earlier texts to remain, with a message that depends on the kind of failure.
TEST_F(InformationPopupsTest, ContactShowsTheServerContactAndKeepsItOnFailure) {
    fake.SetReply("/beforeauth/get_support_details", 200,
                  R"({"status":1,"message":"","data":{"phone":"1800 100","email":"help@k.in"}})");
    OpenFromSettings("Support");
    EXPECT_EQ(TextAt("ContactUsPopup/Content/Phone"), "1800 100");
    EXPECT_EQ(TextAt("ContactUsPopup/Content/Email"), "help@k.in");
    EXPECT_EQ(Message(), "");

    struct Case {
        const char* what;
        int httpStatus;
        const char* body;
        std::string message;  ///< empty: the transport's error text
    };
    // The second case carries a phone and an email on purpose: had the popup copied the data
    // without looking at the status, the texts would turn into x and y.
    const Case cases[] = {
        {"transport failure", 503, "", ""},
        {"other status", 200, R"({"status":0,"message":"m","data":{"phone":"x","email":"y"}})",
         "<none>"},
        {"no data", 200, R"({"status":1,"message":"m"})", WENT_WRONG},
        {"no record", 200, "[]", WENT_WRONG},
    };
    auto* contact = Popup<ContactUsPopup>(PopupName::ContactUsPopup);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts away the message of the previous case, so that it cannot be taken for the message
        // of this one.
        Popup<InformationPopup>(PopupName::InformationPopup)->Disable();
        fake.SetReply("/beforeauth/get_support_details", c.httpStatus, c.body);
        // The popup asks the server each time it is enabled, so turning it off and on repeats the
        // request against the reply just set.
        contact->Disable();
        contact->Enable();
        Settle();
        EXPECT_EQ(TextAt("ContactUsPopup/Content/Phone"), "1800 100");
        EXPECT_EQ(TextAt("ContactUsPopup/Content/Email"), "help@k.in");
        if (c.message.empty())
            EXPECT_NE(Message().find("503"), std::string::npos) << Message();
        else if (c.message == "<none>")
            EXPECT_EQ(Message(), "");
        else
            EXPECT_EQ(Message(), c.message);
    }
}

// The token has to reach the opened address, yet stay out of both the opener's record file and the
// logs.
TEST_F(InformationPopupsTest, TheSupportPageOpensWithTheTokenWhichNoRecordShows) {
    platform::UrlOpener::SetLaunchEnabled(false);
    GameConstants::CustomerSupportUrl = "https://support.example.in/chat?token=";
    GameConstants::CustomerSupportWebToken = "tok-5f3e9a";
    // The token is appended straight to the stored address, which already ends in the query key
    // and needs no separator.
    EXPECT_EQ(ContactUsPopup::SupportPageUrl(), "https://support.example.in/chat?token=tok-5f3e9a");
    fake.SetReply("/beforeauth/get_support_details", 200,
                  R"({"status":1,"message":"","data":{"phone":"1","email":"e@k.in"}})");
    OpenFromSettings("Support");
    auto clicked = driver.Click("ContactUsPopup/Content/Support");
    ASSERT_TRUE(clicked) << clicked.Error();
    std::ifstream record(platform::DataFolder::Path() / platform::UrlOpener::RECORD_FILE);
    std::stringstream text;
    text << record.rdbuf();
    // The host has to be found first. Without this check, an empty or absent record file would
    // satisfy the search for the token below.
    EXPECT_NE(text.str().find("support.example.in"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("tok-5f3e9a"), std::string::npos) << text.str();
    EXPECT_FALSE(logs->Contains("tok-5f3e9a"));
    platform::UrlOpener::SetLaunchEnabled(std::nullopt);
}

// The popup is opened over the home screen but closes to sign-up, so its destination is fixed and
// not the screen it came from.
TEST_F(InformationPopupsTest, TermsShowTheServerPageAndAlwaysCloseToSignUp) {
    fake.SetReply("/beforeauth/get_cms_page", 200,
                  R"({"status":1,"message":"","data":{"page_code":"TERMS_AND_CONDITION",
                      "page_content":"Play fair."}})");
    OpenFromSettings("Terms");
    EXPECT_EQ(RequestsTo("/beforeauth/get_cms_page").back().Field("page_code"),
              "TERMS_AND_CONDITION");
    EXPECT_EQ(TextAt("TermsAndConditionPopup/Content/Page"), "Play fair.");
    ASSERT_TRUE(driver.Click("TermsAndConditionPopup/Content/Continue"));
    sim.Simulate(ANIMATION_SECONDS);
    EXPECT_TRUE(IsCurrent(ScreenName::SignupScreen));
    EXPECT_FALSE(driver.IsShown("TermsAndConditionPopup"));
}

// Covers loading, two kinds of unusable reply and closing. The popup is first shown over the
// create-race screen and later over the home screen.
TEST_F(InformationPopupsTest, RulesShowTheServerPageAndCloseToTheRaceScreen) {
    auto* create = ScreenOf(ScreenName::CreateRaceScreen);
    Controller().ChangeScreen(ScreenName::CreateRaceScreen);
    fake.SetReply("/beforeauth/get_cms_page", 200,
                  R"({"status":1,"message":"","data":{"page_content":"Rule one."}})");
    UISystem::CanvasUtility::ShowPopups(create, PopupName::RulesPopup);
    Settle();
    EXPECT_EQ(RequestsTo("/beforeauth/get_cms_page").back().Field("page_code"), "GAME_RULES");
    EXPECT_EQ(TextAt("RulesPopup/Content/Page"), "Rule one.");

    // Another status leaves the page as it was; no data says something went wrong.
    auto* rules = Popup<RulesPopup>(PopupName::RulesPopup);
    fake.SetReply("/beforeauth/get_cms_page", 200,
                  R"({"status":0,"message":"","data":{"page_content":"Other."}})");
    // Enabling the popup again repeats the request, this time with a status other than 1, whose
    // content must not replace the page.
    rules->Disable();
    rules->Enable();
    Settle();
    EXPECT_EQ(TextAt("RulesPopup/Content/Page"), "Rule one.");
    fake.SetReply("/beforeauth/get_cms_page", 200, R"({"status":1})");
    rules->Disable();
    rules->Enable();
    Settle();
    EXPECT_EQ(Message(), WENT_WRONG);

    // Shown over the home screen this time, so that ending on the create-race screen proves a
    // fixed destination; starting from that screen could not tell it from simply going back.
    Controller().ChangeScreen(ScreenName::HomeScreen);
    UISystem::CanvasUtility::ShowPopups(home, PopupName::RulesPopup);
    Settle();
    driver.PressBack();
    sim.Step(2);
    EXPECT_TRUE(IsCurrent(ScreenName::CreateRaceScreen));
}

}  // namespace
}  // namespace Korvane::UI::Tests
