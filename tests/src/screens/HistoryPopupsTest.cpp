/*
 * Drives four paged history lists (wallet, withdrawals, races and referrals) against a fake HTTPS
 * server and checks the rows, page buttons and messages they show. Record writers build JSON from
 * a page and a row number, Pages wraps two such records in a reply, and the Twins table ties each
 * popup to its path and writer, so shared behaviour is tested in one loop. An id is the page digit
 * followed by the row digit, so 21 means the first row of page 2. Expected dates and times depend
 * on the process time zone, which UtcZone sets. The last two tests call the formatting functions
 * directly, without a scene.
 */
#include "screens/GameHistoryPopup.h"
#include "screens/RaceHistoryItem.h"
#include "screens/ReferralHistoryItem.h"
#include "screens/TransactionRecordPopup.h"
#include "screens/WalletHistoryItem.h"
#include "screens/WithdrawMoneyPopup.h"
#include "screens/WithdrawalHistoryItem.h"
#include "screens/WithdrawalHistoryPopup.h"
#include "screens/common/HistoryRowFormat.h"
#include "tests/src/screens/WalletScreensFixture.h"

#include "platform/engine/GameObject.h"
#include "platform/widgets/Button.h"

#include <cstdlib>
#include <ctime>

namespace Korvane::UI::Tests {
namespace {

constexpr const char* WALLET_PATH = "/afterauth/wallet_history";
constexpr const char* WITHDRAWALS_PATH = "/afterauth/get_withdrawal_history";
constexpr const char* RACES_PATH = "/afterauth/get_race_history";
constexpr const char* REFERRALS_PATH = "/afterauth/get_referee_game_bonus_history";

/// Runs the test in the UTC time zone and puts the zone back after.
class UtcZone {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not stay valid once the environment changes. An unset TZ leaves the optional without a
    // value, which the destructor tells apart from a TZ set to an empty text.
    UtcZone() {
        if (const char* zone = std::getenv("TZ")) saved = zone;
        setenv("TZ", "UTC", 1);
        // Changing the variable alone is not enough: tzset makes the C library take up the new
        // zone for later local time conversions.
        tzset();
    }
    // This also undoes any TZ a test sets for itself after construction, since only the value
    // saved at the start is put back.
    ~UtcZone() {
        if (saved)
            setenv("TZ", saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved;
};

/// A history server of `pages` pages with two records each; `record(page, n)` writes one.
support::HttpsFake::Handler Pages(int pages, std::function<std::string(int, int)> record) {
    // The lambda keeps its own copies of the page count and the writer, since it is called for
    // requests made after Pages has returned.
    return [pages, record](const support::HttpsFake::Request& request) {
        // A page field that holds no number makes stoi throw. The number is not checked against
        // the page count: page 4 of 3 would still be answered, with records 41 and 42, so a test
        // of the bounds has to look at the requests themselves.
        const int page = std::stoi(request.Field("page"));
        return support::HttpsFake::Reply{
            200, fmt::format(R"({{"status":1,"message":"","data":{{"page":{0},"max_page_num":{1},
                "records":[{2},{3}]}}}})",
                             page, pages, record(page, 1), record(page, 2))};
    };
}

// Page 2, row 1 gives id 21, amount "+2.00" and message "Move 21"; row 2 gets a minus sign
// instead. The time is 47100 seconds after the epoch, 13:05 in UTC. Doubled braces come out of fmt
// as single JSON braces.
std::string WalletRecord(int page, int n) {
    return fmt::format(R"({{"wallet_history_id":{0}{1},"amount":"{2}{0}.00",
        "wallet_histroy_message":"Move {0}{1}","created_at":{3}}})",
                       page, n, n == 1 ? "+" : "-", 3600 * 13 + 5 * 60);
}

// The amount has no sign, so page 1 gives "100" for both rows. The two rows differ in payment mode
// and approval, and their time of 0 makes the epoch itself a time to be displayed.
std::string WithdrawalRecord(int page, int n) {
    return fmt::format(R"({{"withdrawal_id":{0}{1},"transaction_amount":"{0}00",
        "transaction_status":"PENDING","transaction_payment_mode":"{2}",
        "transaction_order_id":"W{0}{1}","admin_approval":"{3}","created_at":0}})",
                       page, n, n == 1 ? "UPI" : "BANK", n == 1 ? "APPROVED" : "REJECTED");
}

/// A race of the history: the first of a page won, the second lost with nothing paid.
std::string RaceRecord(int page, int n) {
    // The bet is written as a JSON number and the winnings as a string, so the row has to read
    // both forms. The time is 55800 seconds, 15:30 in UTC.
    return fmt::format(R"({{"race_id":{0}{1},"opponant_name":"Rival {0}{1}","betting_amount":{2},
        "winning_amount":"{3}","winning_status":{4},"created_at":{5}}})",
                       page, n, n == 1 ? "10" : "2.5", n == 1 ? "18.00" : "0.00", n == 1 ? 1 : 0,
                       3600 * 15 + 30 * 60);
}

// The amount is simply the row number. Forty days after 1 January 1970 is 10 February: 31 days
// reach 1 February and the other 9 lead to the 10th.
std::string ReferralRecord(int page, int n) {
    return fmt::format(R"({{"wallet_history_id":{0}{1},"amount":{1},"player_name":"Friend{0}{1}",
        "created_at":{2}}})",
                       page, n, 86400 * 40);
}

/// One history popup under test: its name, server path, row record and the message for a
/// reply that is no record.
struct Twin {
    std::string name;
    UISystem::PopupName popup;
    std::string path;
    std::function<std::string(int, int)> record;
    // An entry that leaves this out gets the shared message; the race list supplies its own text.
    std::string unreadable = TransactionRecordPopup::HISTORY_NOT_RETRIEVED;
};

class HistoryPopupsTest : public WalletScreensTest {
protected:
    // As a fixture member this is built before SetUp and destroyed after TearDown, so the whole
    // test body formats its rows in UTC.
    UtcZone zone;

    // Every list starts with a one-page server, in place before the scene loads. A test that needs
    // more pages or a failure replaces the handler for that path before the request it wants to
    // affect.
    void SetUp() override {
        WalletScreensTest::SetUp();
        for (const Twin& twin : Twins())
            fake.SetHandler(twin.path, Pages(1, twin.record));
        LoadScene();
    }

    // The path and the writer of an entry must belong to the popup named beside them. The name is
    // also the root of the object paths that the tests click, such as
    // "GameHistoryPopup/Content/Next".
    static std::vector<Twin> Twins() {
        return {{"TransactionRecordPopup", PopupName::TransactionPopup, WALLET_PATH, WalletRecord},
                {"WithdrawalHistoryPopup", PopupName::WithdrawalHistoryPopup, WITHDRAWALS_PATH,
                 WithdrawalRecord},
                {"GameHistoryPopup", PopupName::GameHistoryPopup, RACES_PATH, RaceRecord,
                 GameHistoryPopup::RACE_HISTORY_NOT_RETRIEVED},
                {"ReferralRecordPopup", PopupName::ReferralRecordsPopup, REFERRALS_PATH,
                 ReferralRecord}};
    }

    // Returning the common base lets one test body reach the rows, the buttons and the page number
    // of any of the four lists.
    PagedListPopup* List(PopupName name) { return Popup<PagedListPopup>(name); }

    /// The shown rows' id labels.
    static std::vector<std::string> Ids(const PagedListPopup& popup) {
        std::vector<std::string> out;
        // Each row is recognised by the item component it carries. Referral rows are identified by
        // the player's name, so the six letters of "Friend" are cut off: "Friend12" gives "12",
        // comparable with the ids of the other lists.
        for (platform::GameObject* row : popup.items) {
            if (auto* wallet = row->GetComponent<WalletHistoryItem>())
                out.push_back(wallet->IdText->text);
            else if (auto* withdrawal = row->GetComponent<WithdrawalHistoryItem>())
                out.push_back(withdrawal->IdText->text);
            else if (auto* race = row->GetComponent<RaceHistoryItem>())
                out.push_back(race->IdText->text);
            else if (auto* referral = row->GetComponent<ReferralHistoryItem>())
                out.push_back(referral->PlayerNameText->text.substr(6));
        }
        return out;
    }

    // A failed ASSERT here leaves only this helper, not the test that called it, so the path is
    // added to the failure text to show which click was refused.
    void Click(const std::string& path) {
        ASSERT_TRUE(driver.Click(path)) << path;
        Settle();
    }

    // At least one request must already have gone to the path, because back() needs a non-empty
    // list.
    std::string LastPage(const std::string& path) { return RequestsTo(path).back().Field("page"); }
};

TEST_F(HistoryPopupsTest, WalletRowsShowTheRecordColouredByItsSignWithLocalDateAndTime) {
    fake.SetHandler(WALLET_PATH, Pages(1, WalletRecord));
    OpenPopup(PopupName::TransactionPopup);
    auto* popup = List(PopupName::TransactionPopup);
    // This has to be a fatal check, since the next lines index both rows.
    ASSERT_EQ(popup->items.size(), 2u);
    auto* credit = popup->items[0]->GetComponent<WalletHistoryItem>();
    auto* debit = popup->items[1]->GetComponent<WalletHistoryItem>();
    EXPECT_EQ(credit->IdText->text, "11");
    EXPECT_EQ(credit->AmountText->text, "<color=green>+1.00</color>");
    EXPECT_EQ(debit->AmountText->text, "<color=red>-1.00</color>");
    EXPECT_EQ(credit->TypeText->text, "Move 11");
    EXPECT_EQ(credit->DateText->text, "01-01-1970");
    EXPECT_EQ(credit->TimeText->text, "1:05 PM");
    // One page: no page buttons.
    EXPECT_FALSE(popup->nextButton->gameObject().activeSelf());
    EXPECT_FALSE(popup->prevButton->gameObject().activeSelf());
}

TEST_F(HistoryPopupsTest, WithdrawalRowsShowStateModeAndApprovalButNoOrderId) {
    fake.SetHandler(WITHDRAWALS_PATH, Pages(1, WithdrawalRecord));
    OpenPopup(PopupName::WithdrawalHistoryPopup);
    auto* popup = List(PopupName::WithdrawalHistoryPopup);
    ASSERT_EQ(popup->items.size(), 2u);
    auto* first = popup->items[0]->GetComponent<WithdrawalHistoryItem>();
    auto* second = popup->items[1]->GetComponent<WithdrawalHistoryItem>();
    EXPECT_EQ(first->IdText->text, "11");
    // An amount without a plus sign is shown red, so "100" needs no minus to count as money going
    // out.
    EXPECT_EQ(first->AmountText->text, "<color=red>100</color>");
    EXPECT_EQ(first->StatusText->text, "PENDING");
    EXPECT_EQ(first->ModeText->text, "UPI");
    EXPECT_EQ(first->AdminApprovalText->text, "APPROVED");
    EXPECT_EQ(second->AdminApprovalText->text, "REJECTED");
    // The record does carry an order id, "W11", yet the label has to stay empty.
    EXPECT_EQ(first->TxnOrderId->text, "");
    EXPECT_EQ(first->DateText->text, "01-01-1970");
    EXPECT_EQ(first->TimeText->text, "12:00 AM");
}

TEST_F(HistoryPopupsTest, RaceRowsShowTheWinGreenAndTheLossRedEvenAtZero) {
    OpenPopup(PopupName::GameHistoryPopup);
    auto* popup = List(PopupName::GameHistoryPopup);
    ASSERT_EQ(popup->items.size(), 2u);
    auto* won = popup->items[0]->GetComponent<RaceHistoryItem>();
    auto* lost = popup->items[1]->GetComponent<RaceHistoryItem>();
    EXPECT_EQ(won->IdText->text, "11");
    EXPECT_EQ(won->OpponentNameText->text, "Rival 11");
    EXPECT_EQ(won->BetAmountText->text, "10");
    EXPECT_EQ(lost->BetAmountText->text, "2.5");
    // The colour here cannot follow the leading plus rule of AmountMarkup: "18.00" has no sign and
    // is still green.
    EXPECT_EQ(won->WinAmountText->text, "<color=green>18.00</color>");
    EXPECT_EQ(lost->WinAmountText->text, "<color=red>0.00</color>");
    EXPECT_EQ(won->DateText->text, "01-01-1970");
    EXPECT_EQ(won->TimeText->text, "3:30 PM");
    EXPECT_EQ(RequestsTo(RACES_PATH).back().Field("page"), "1");
}

TEST_F(HistoryPopupsTest, ReferralRowsShowTheAmountTheFriendAndTheDay) {
    OpenPopup(PopupName::ReferralRecordsPopup);
    auto* popup = List(PopupName::ReferralRecordsPopup);
    ASSERT_EQ(popup->items.size(), 2u);
    auto* second = popup->items[1]->GetComponent<ReferralHistoryItem>();
    EXPECT_EQ(second->AmountText->text, "2");
    EXPECT_EQ(second->PlayerNameText->text, "Friend12");
    EXPECT_EQ(second->DateText->text, "10-02-1970");
}

TEST_F(HistoryPopupsTest, BothPageThroughThreePagesWithinTheirBounds) {
    for (const Twin& twin : Twins()) {
        // The three-page server must be in place before the popup opens, because opening already
        // requests a page.
        fake.SetHandler(twin.path, Pages(3, twin.record));
        OpenPopup(twin.popup);
        auto* popup = List(twin.popup);
        const std::string content = twin.name + "/Content/";
        EXPECT_EQ(Ids(*popup), (std::vector<std::string>{"11", "12"})) << twin.name;
        EXPECT_TRUE(popup->nextButton->gameObject().activeSelf());
        EXPECT_TRUE(popup->nextButton->interactable);
        EXPECT_FALSE(popup->prevButton->interactable);

        Click(content + "Next");
        EXPECT_EQ(LastPage(twin.path), "2");
        EXPECT_EQ(Ids(*popup), (std::vector<std::string>{"21", "22"})) << twin.name;
        EXPECT_TRUE(popup->nextButton->interactable);
        EXPECT_TRUE(popup->prevButton->interactable);

        Click(content + "Next");
        EXPECT_EQ(Ids(*popup), (std::vector<std::string>{"31", "32"})) << twin.name;
        EXPECT_FALSE(popup->nextButton->interactable);
        // A click on the disabled Next asks for nothing beyond the last page.
        EXPECT_FALSE(driver.Click(content + "Next"));
        // Gives a stray request time to reach the fake before the recorded pages are checked.
        Settle();
        for (const auto& request : RequestsTo(twin.path))
            EXPECT_LE(std::stoi(request.Field("page")), 3) << twin.name;

        Click(content + "Previous");
        EXPECT_EQ(LastPage(twin.path), "2");
        // Counts the children of the parent, not the items list, so rows left over from pages 1 to
        // 3 would show up here.
        EXPECT_EQ(popup->contentParent->transform().childCount(), 2u);

        // Continue closes the list for the profile; the page is kept for the next opening.
        Click(content + "Continue");
        // The rows are checked only after the closing animation has had time to run.
        sim.Simulate(ANIMATION_SECONDS);
        EXPECT_TRUE(popup->items.empty());
        EXPECT_TRUE(IsCurrent(ScreenName::ProfileScreen));
        OpenPopup(twin.popup);
        EXPECT_EQ(LastPage(twin.path), "2");
        EXPECT_EQ(Ids(*popup), (std::vector<std::string>{"21", "22"})) << twin.name;
        // Closes the reopened list so that the next entry starts without it on screen.
        driver.PressBack();
        sim.Simulate(ANIMATION_SECONDS);
        EXPECT_FALSE(driver.IsShown(twin.name));
    }
}

TEST_F(HistoryPopupsTest, AFailedPageKeepsTheRowsAndButtonsAndSaysWhy) {
    struct Case {
        int status;
        std::string reply;
        std::string message;
    };
    // The cases are a refusal, a success without a data object, and valid JSON that is an array
    // instead of an object. The first two must show the server's own message, even with status 1.
    const std::vector<Case> cases = {
        {200, R"({"status":0,"message":"Session expired"})", "Session expired"},
        {200, R"({"status":1,"message":"no data"})", "no data"},
        {200, "[1,2]", ""},  // the twin's own message
    };
    for (const Twin& twin : Twins()) {
        for (const Case& c : cases) {
            // The previous case left a failing reply on this path, so the working server is put
            // back before page 1 is loaded.
            fake.SetHandler(twin.path, Pages(3, twin.record));
            OpenPopup(twin.popup);
            auto* popup = List(twin.popup);
            // Set only after the first page has arrived, so the failure hits page 2 while rows 11
            // and 12 are on show.
            fake.SetReply(twin.path, c.status, c.reply);
            Click(twin.name + "/Content/Next");
            EXPECT_EQ(Message(), c.message.empty() ? twin.unreadable : c.message)
                << twin.name << " " << c.reply;
            EXPECT_EQ(Ids(*popup), (std::vector<std::string>{"11", "12"})) << twin.name;
            EXPECT_TRUE(popup->nextButton->gameObject().activeSelf());
            popup->Disable();
            // The list keeps its page between openings; going back to 1 makes the next case start
            // from rows 11 and 12 again.
            popup->page = 1;
            // Lets the message time out, so the next case does not read this one's text.
            sim.Simulate(InformationPopup::AUTO_CLOSE_SECONDS + 1);
        }
    }
}

TEST_F(HistoryPopupsTest, TheChoicePopupOpensTheWithdrawalHistoryOverItsScreen) {
    auto* choice = Popup<WithdrawMoneyPopup>(PopupName::WithdrawMoneyPopup);
    // The choice popup gets its single destination by hand, pairing the popup object with the name
    // it is opened by.
    choice->popupViews = {{Popup<UISystem::Popup>(PopupName::WithdrawalHistoryPopup),
                           PopupName::WithdrawalHistoryPopup}};
    OpenPopup(PopupName::WithdrawMoneyPopup);
    Click("WithdrawMoneyPopup/Content/History");
    sim.Simulate(ANIMATION_SECONDS);
    EXPECT_TRUE(driver.IsShown("WithdrawalHistoryPopup"));
    // One click must cause exactly one request.
    EXPECT_EQ(RequestCount(WITHDRAWALS_PATH), 1u);
    // The parent is the screen underneath, not the choice popup that led here.
    EXPECT_EQ(Popup<UISystem::Popup>(PopupName::WithdrawalHistoryPopup)->parentScreen,
              ScreenOf(ScreenName::HomeScreen));
}

// Unsigned and empty amounts fall to red as well, the empty one giving a tag pair with nothing
// inside.
TEST(HistoryRowFormat, AmountsAreGreenOnlyWithALeadingPlus) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"+50", "<color=green>+50</color>"},
        {"-50", "<color=red>-50</color>"},
        {"50", "<color=red>50</color>"},
        {"", "<color=red></color>"}};
    for (const auto& [amount, markup] : cases)
        EXPECT_EQ(AmountMarkup(amount), markup) << amount;
}

TEST(HistoryRowFormat, TimesUseTheLocalZoneAndATwelveHourClock) {
    // This test has no fixture to set the zone, so it holds its own.
    UtcZone zone;
    // Midnight and noon both read as 12, with AM and PM telling them apart. 1700000000 is 22:13:20
    // in UTC and shows as 10:13 PM, without the seconds. The last case shows that the hour has no
    // leading zero while the minutes do.
    const std::vector<std::tuple<int64_t, std::string, std::string>> cases = {
        {0, "01-01-1970", "12:00 AM"},
        {12 * 3600, "01-01-1970", "12:00 PM"},
        {1700000000, "14-11-2023", "10:13 PM"},
        {86400 * 31 + 9 * 3600 + 7 * 60, "01-02-1970", "9:07 AM"}};
    for (const auto& [seconds, date, time] : cases) {
        EXPECT_EQ(LocalDate(seconds), date) << seconds;
        EXPECT_EQ(LocalTime(seconds), time) << seconds;
    }
    // POSIX zone texts count westward, so "-5:30" means five and a half hours ahead of UTC and
    // second 0 reads 5:30 AM. The zone object still restores the original value at the end.
    setenv("TZ", "IST-5:30", 1);
    tzset();
    EXPECT_EQ(LocalTime(0), "5:30 AM");
}

}  // namespace
}  // namespace Korvane::UI::Tests
