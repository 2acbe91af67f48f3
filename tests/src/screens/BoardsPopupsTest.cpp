// The leaderboards, the referral and bonus popups and the rank poster, from their real
// layouts, against the in-process HTTPS fake.
#include "screens/BonusItem.h"
#include "screens/BonusLeaderboardPopup.h"
#include "screens/BonusPopup.h"
#include "screens/LeaderboardItem.h"
#include "screens/LeaderboardPopup.h"
#include "screens/ReferralPopup.h"
#include "screens/ShareRank.h"
#include "tests/src/screens/StartScreensFixture.h"
#include "ui/CanvasUtility.h"

#include "platform/device/ShareSheet.h"
#include "platform/device/UrlOpener.h"
#include "platform/engine/GameObject.h"
#include "platform/render/PicturePainter.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"

#include <filesystem>
#include <fstream>

namespace Korvane::UI::Tests {
namespace {

constexpr const char* BOARD_PATH = "/afterauth/get_leaderboards";
constexpr const char* BONUS_BOARD_PATH = "/afterauth/get_winners";
constexpr const char* MILESTONES_PATH = "/afterauth/get_bonus_milestones";
// Simulated time allowed after each opening or closing before a test checks what is shown.
constexpr double ANIMATION_SECONDS = 0.5;
// The rows made below have small ids counted from 1, so none of them is taken for the caller
// unless a test asks for it.
constexpr int64_t OWN_ID = 77;

// The poster is a root of its own and is listed neither as a screen nor as a popup. Names and
// objects pair up by position in both lists.
std::string BoardsRoots() {
    return R"(
    {"name": "Services", "components": [{"type": "AnalyticsTracker"}, {"type": "APIManager"}]},
    {"name": "ViewController", "components": [{"type": "ViewController",
      "initScreen": "RaceSelectionScreen", "screens": ["Lobby"],
      "screenNames": ["RaceSelectionScreen"],
      "popups": ["InformationPopup", "LeaderboardPopup", "BonusLeaderboardPopup",
                 "ReferralPopup", "BonusPopup"],
      "popupNames": ["InformationPopup", "LeaderboardPopup", "BonusLeaderboardPopup",
                     "ReferralPopup", "BonusPopup"]}]},
    )" + StandInScreen("Lobby") +
           R"(,
    {"prefab": "ui/InformationPopup.json"},
    {"prefab": "ui/LeaderboardPopup.json"},
    {"prefab": "ui/BonusLeaderboardPopup.json"},
    {"prefab": "ui/ReferralPopup.json"},
    {"prefab": "ui/BonusPopup.json"},
    {"prefab": "ui/ShareRank.json"})";
}

/// A winnings reply of `rows` players ranked 1, 2, ... and the caller at `ownRank`.
std::string BoardReply(int rows, int ownRank) {
    // Each value follows from the rank: row 2 has user 2, "Racer2", winnings of 1000 - 2 = 998 and
    // 10 + 2 = 12 races. The rows are in order of rank, so row i stands at index i - 1 in the
    // popup.
    std::string entries;
    for (int i = 1; i <= rows; ++i)
        entries += fmt::format(R"({}{{"rank":{},"user_id":{},"total_winning_balance":{},
            "player_name":"Racer{}","total_race_count":{}}})",
                               i > 1 ? "," : "", i, i, 1000 - i, i, 10 + i);
    // The caller's own record has winnings of 54 but no name and no race count, so the popup must
    // take those from the stored player. Doubled braces are how fmt writes a single one.
    return fmt::format(R"({{"status":1,"message":"","data":{{"leaderboard":[{}],
        "my_data":{{"user_id":{},"rank":{},"total_winning_balance":54}}}}}})",
                       entries, OWN_ID, ownRank);
}

/// A bonus reply of `rows` players; the caller is the row at `ownIndex` (-1: absent).
std::string BonusReply(int rows, int ownIndex) {
    // The index counts from 0 and the rank from 1: index 1 has rank 2, "Racer1", a bonus of 50 - 1
    // = 49 and 1 + 3 = 4 races. There is no separate record for the caller, who is found by user
    // id among the rows.
    std::string entries;
    for (int i = 0; i < rows; ++i)
        entries +=
            fmt::format(R"({}{{"rank":{},"user_id":{},"bonus_amount":{},
            "player_name":"Racer{}","total_race_count":{}}})",
                        i > 0 ? "," : "", i + 1, i == ownIndex ? OWN_ID : i + 1, 50 - i, i, i + 3);
    return fmt::format(R"({{"status":1,"message":"","data":{{"records":[{}]}}}})", entries);
}

// Tests set a reply, open a popup and read its widgets, or read back what was sent and shared. A
// reply takes effect with the next request, so after changing one a test must open the popup again
// or move to another period.
class BoardsPopupsTest : public StartScreensTest {
protected:
    void SetUp() override {
        StartScreensTest::SetUp();
        GameConstants::Login = true;
        GameConstants::AuthKey = "key-1";
        // The id is stored as text, while the replies carry it as a number; the bonus board has to
        // match the two.
        GameConstants::UserId = std::to_string(OWN_ID);
        GameConstants::PlayerName = "Me";
        GameConstants::TotalBattle = 12.0f;
        GameConstants::CurrentAvatar = 2;
        // The kept periods are static and outlive both the popup and the test. Without this reset
        // a test would open on the period where the last one stopped.
        LeaderboardPopup::keptFilter = LeaderboardFilter::DAILY;
        BonusLeaderboardPopup::keptFilter = LeaderboardFilter::DAILY;
        // By default the caller has rank 0 on the winnings board and is absent from the bonus
        // board.
        fake.SetReply(BOARD_PATH, 200, BoardReply(5, 0));
        fake.SetReply(BONUS_BOARD_PATH, 200, BonusReply(4, -1));
        StartScreensTest::LoadScene(BoardsRoots());
    }

    // Shown over the current view, as a button of the lobby would do. The reply is let in first
    // and the show animation is run out afterwards.
    void Open(PopupName name) {
        UISystem::CanvasUtility::ShowPopups(Controller().currentView, name);
        Settle();
        sim.Simulate(ANIMATION_SECONDS);
    }
    void Click(const std::string& path) {
        ASSERT_TRUE(driver.Click(path)) << path;
        Settle();
    }
    RankingPopup* Board(PopupName name) { return Popup<RankingPopup>(name); }
    // The periods asked for since the start of the test, oldest first, so a test can check a whole
    // walk through them with one comparison.
    std::vector<std::string> Filters(const std::string& path) const {
        std::vector<std::string> out;
        for (const auto& request : RequestsTo(path))
            out.push_back(request.Field("filter"));
        return out;
    }
    // The share sheet's record holds one JSON object per line, oldest first. A file that does not
    // exist gives an empty list.
    static std::vector<std::string> Shares() {
        std::vector<std::string> lines;
        std::ifstream file(platform::DataFolder::File(platform::ShareSheet::RECORD_FILE));
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(BoardsPopupsTest, WinningsRowsHaveMedalsForTheFirstThreeAndTheOwnRowAtRankZeroSaysNA) {
    Open(PopupName::LeaderboardPopup);
    RankingPopup* board = Board(PopupName::LeaderboardPopup);
    // The first page of ten is requested, with a previous rank of 0 because no page came before
    // it.
    const auto request = RequestsTo(BOARD_PATH).back();
    EXPECT_EQ(request.Field("filter"), "DAILY");
    EXPECT_EQ(request.Field("prev_rank"), "0");
    EXPECT_EQ(request.Field("page"), "1");
    EXPECT_EQ(request.Field("page_size"), "10");
    ASSERT_EQ(board->spawnObjects.size(), 5u);
    // Ranks 1 to 3 have a medal, taken from index rank - 1, and ranks 4 and 5 have none. Rows of
    // the list carry no share button, not even the first three.
    for (size_t i = 0; i < 5; ++i) {
        auto* row = board->spawnObjects[i]->GetComponent<LeaderboardItem>();
        EXPECT_EQ(row->winningImage->gameObject().activeSelf(), i < 3) << i;
        if (i < 3) {
            EXPECT_EQ(row->winningImage->sprite, board->rankSprites[i]);
        }
        EXPECT_EQ(row->rankText->text, std::to_string(i + 1));
        EXPECT_FALSE(row->shareButton->gameObject().activeSelf());
    }
    auto* second = board->spawnObjects[1]->GetComponent<LeaderboardItem>();
    EXPECT_EQ(second->playerNameText->text, "Racer2");
    EXPECT_EQ(second->totalCoinsWinText->text, "998");
    EXPECT_EQ(second->totalGamesWinText->text, "12");
    LeaderboardItem* own = board->myRecord;
    // Rank 0 stands for no rank, so it is not printed as a number. Name and race count come from
    // the stored player, the winnings of 54 from the reply.
    EXPECT_EQ(own->rankText->text, "N/A");
    EXPECT_EQ(own->playerNameText->text, "Me");
    EXPECT_EQ(own->totalCoinsWinText->text, "54");
    EXPECT_EQ(own->totalGamesWinText->text, "12");
    // The stored avatar number is used directly as an index, in contrast to a rank, which is
    // lowered by one.
    EXPECT_EQ(own->profileImage->sprite, board->avatarSprites[2]);
    EXPECT_FALSE(own->winningImage->gameObject().activeSelf());
    EXPECT_FALSE(own->shareButton->gameObject().activeSelf());
    EXPECT_EQ(TextAt("LeaderboardPopup/Content/Period/Label"), "DAILY");
}

// Two conditions must hold together: a rank from 1 to 3 and a period other than TOP_WINNING. The
// case of rank 2 after three presses fails on the period, and rank 4 on DAILY fails on the rank.
TEST_F(BoardsPopupsTest, TheOwnRowSharesRanksOneToThreeOfTheDayWeekAndMonthOnly) {
    struct Case {
        int rank;
        int nexts;  ///< Next presses from DAILY
        bool shared;
    };
    // DAILY, MONTHLY, WEEKLY, TOP_WINNING after 0 to 3 presses.
    const std::vector<Case> cases = {{2, 3, false}, {2, 2, true},  {3, 0, true},
                                     {1, 1, true},  {4, 0, false}, {3, 3, false}};
    Open(PopupName::LeaderboardPopup);
    RankingPopup* board = Board(PopupName::LeaderboardPopup);
    for (const Case& c : cases) {
        // Set before any press, so that the last request of this round brings the new rank.
        fake.SetReply(BOARD_PATH, 200, BoardReply(3, c.rank));
        while (board->filter != LeaderboardFilter::DAILY)
            board->OnNextButton();
        for (int i = 0; i < c.nexts; ++i)
            Click("LeaderboardPopup/Content/NextPeriod");
        // The walk back calls the popup directly and does not wait for replies, so a case without
        // presses needs this wait.
        Settle();
        EXPECT_EQ(board->myRecord->shareButton->gameObject().activeSelf(), c.shared)
            << c.rank << " " << EnumName(board->filter);
        EXPECT_EQ(board->myRecord->rankText->text, std::to_string(c.rank));
        // Checked for the shared cases alone: a rank that may not be shared has no claim on the
        // poster.
        if (c.shared) {
            EXPECT_EQ(ShareRank::instance->myRank, c.rank);
        }
    }
}

TEST_F(BoardsPopupsTest, SharingSavesThePosterAndOpensTheSheetWithTheRankAndTheStoreLink) {
    fake.SetReply(BOARD_PATH, 200, BoardReply(3, 2));
    Open(PopupName::LeaderboardPopup);
    // The caller has rank 2 on DAILY here, so the button is visible.
    Click("LeaderboardPopup/Content/MyRecord/Share");
    const std::vector<std::string> shares = Shares();
    ASSERT_EQ(shares.size(), 1u);
    const nlohmann::json share = nlohmann::json::parse(shares[0]);
    // A missing key reads as an empty text and fails the comparison, where a direct access would
    // throw.
    EXPECT_EQ(share.value("subject", ""), "Leaderboard");
    EXPECT_EQ(share.value("title", ""), "Leaderboard");
    EXPECT_EQ(share.value("text", ""),
              "I am at 2 in Korvane Leaderboard. Try to beat me. Download the korvane using this "
              "link: " +
                  platform::UrlOpener::StorePageUrl());
    EXPECT_EQ(share.value("mimeType", ""), "image/png");
    // The poster is saved straight into the data folder, and its name ends with the rank.
    const std::filesystem::path poster = share.value("file", "");
    EXPECT_EQ(poster.parent_path(), platform::DataFolder::Path());
    EXPECT_TRUE(poster.filename().string().ends_with("2.png"));
    // The picture is read back from the file that was handed to the sheet, so the test covers what
    // the receiver would get and not the widgets on the screen.
    const platform::Picture picture = platform::PicturePainter::Load(poster.string());
    EXPECT_EQ(picture.width(), ShareRank::POSTER_SIZE);
    EXPECT_EQ(picture.height(), ShareRank::POSTER_SIZE);
    // The silver medal of the second place sits in the middle of the poster.
    const platform::Picture background =
        platform::PicturePainter::Load(ShareRank::instance->rankShareSprites[1]);
    // One pixel of the medal is enough to tell which background was used; index 1 is the one for
    // rank 2.
    EXPECT_EQ(picture.GetArgb(256, 300), background.GetArgb(256, 300));
}

// The winnings board has four periods in a ring, DAILY, MONTHLY, WEEKLY and TOP_WINNING, and the
// bonus board has the first three. Going back from DAILY wraps to the last of the ring, and each
// move sends one request, so the recorded filters show the whole walk.
TEST_F(BoardsPopupsTest, PeriodsCycleInTheirOrderTheBonusBoardWithoutTopWinningAndAreKept) {
    Open(PopupName::LeaderboardPopup);
    Click("LeaderboardPopup/Content/PreviousPeriod");
    EXPECT_EQ(TextAt("LeaderboardPopup/Content/Period/Label"), "TOP_WINNING");
    for (int i = 0; i < 4; ++i)
        Click("LeaderboardPopup/Content/NextPeriod");
    // The first entry is from the opening, the second from the step back, and the other four from
    // the presses forward, which pass DAILY again and end on TOP_WINNING.
    EXPECT_EQ(Filters(BOARD_PATH), (std::vector<std::string>{"DAILY", "TOP_WINNING", "DAILY",
                                                             "MONTHLY", "WEEKLY", "TOP_WINNING"}));
    Click("LeaderboardPopup/Content/Continue");
    sim.Simulate(ANIMATION_SECONDS);
    EXPECT_FALSE(driver.IsShown("LeaderboardPopup"));
    Open(PopupName::LeaderboardPopup);
    // Opened again, the board asks for the period it was closed on.
    EXPECT_EQ(Filters(BOARD_PATH).back(), "TOP_WINNING");
    driver.PressBack();
    sim.Simulate(ANIMATION_SECONDS);
    EXPECT_FALSE(driver.IsShown("LeaderboardPopup"));

    Open(PopupName::BonusLeaderboardPopup);
    Click("BonusLeaderboardPopup/Content/PreviousPeriod");
    for (int i = 0; i < 4; ++i)
        Click("BonusLeaderboardPopup/Content/NextPeriod");
    // It opens on DAILY although the other board was left on TOP_WINNING, so each board keeps a
    // period of its own. The step back gives WEEKLY, and the fourth press comes round to DAILY.
    EXPECT_EQ(Filters(BONUS_BOARD_PATH),
              (std::vector<std::string>{"DAILY", "WEEKLY", "DAILY", "MONTHLY", "WEEKLY", "DAILY"}));
}

TEST_F(BoardsPopupsTest, TheBonusOwnRowShowsOnlyWhenThePlayerIsAmongTheRecords) {
    Open(PopupName::BonusLeaderboardPopup);
    RankingPopup* board = Board(PopupName::BonusLeaderboardPopup);
    EXPECT_EQ(board->spawnObjects.size(), 4u);
    EXPECT_FALSE(board->myRecord->gameObject().activeSelf());

    // The caller is now the row at index 1. The new reply is fetched by moving to the next period.
    fake.SetReply(BONUS_BOARD_PATH, 200, BonusReply(4, 1));
    Click("BonusLeaderboardPopup/Content/NextPeriod");
    LeaderboardItem* own = board->myRecord;
    ASSERT_TRUE(own->gameObject().activeSelf());
    EXPECT_EQ(own->rankText->text, "2");
    // The name is the one in the record, not the stored "Me" that the winnings board shows.
    EXPECT_EQ(own->playerNameText->text, "Racer1");
    EXPECT_EQ(own->totalCoinsWinText->text, "49");
    EXPECT_EQ(own->totalGamesWinText->text, "4");
    EXPECT_EQ(own->winningImage->sprite, board->rankSprites[1]);
    EXPECT_EQ(own->profileImage->sprite, board->avatarSprites[2]);
    EXPECT_TRUE(own->shareButton->gameObject().activeSelf());

    // Index 4 is rank 5: the caller is among the records, so the row stays, but it loses both the
    // medal and the share button. The own row is one object that is filled anew, so the pointer
    // from above still serves.
    fake.SetReply(BONUS_BOARD_PATH, 200, BonusReply(5, 4));
    Click("BonusLeaderboardPopup/Content/NextPeriod");
    EXPECT_TRUE(own->gameObject().activeSelf());
    EXPECT_FALSE(own->winningImage->gameObject().activeSelf());
    EXPECT_FALSE(own->shareButton->gameObject().activeSelf());
}

// Each board opens with rows first, so an empty list after the first failure proves that the old
// rows were removed. A server's own text such as "nope" must not be what the player reads.
TEST_F(BoardsPopupsTest, BoardFailuresSayWhyAndLeaveTheListEmpty) {
    struct Case {
        int status;
        std::string reply;
        std::string message;
    };
    // Text that is not JSON gives the internal error. A refusal and a record without data both
    // give the server error. For the status 500 an empty text here means that some message is
    // expected, whatever its wording.
    const std::vector<Case> cases = {
        {200, "not json", RankingPopup::INTERNAL_SERVER_ERROR},
        {200, R"({"status":0,"message":"nope","data":{}})", RankingPopup::SERVER_ERROR},
        {200, R"({"status":1,"message":"nope"})", RankingPopup::SERVER_ERROR},
        {500, "", ""},
    };
    for (const auto& [name, path] :
         {std::pair{PopupName::LeaderboardPopup, BOARD_PATH},
          std::pair{PopupName::BonusLeaderboardPopup, BONUS_BOARD_PATH}}) {
        Open(name);
        RankingPopup* board = Board(name);
        EXPECT_FALSE(board->spawnObjects.empty());
        for (const Case& c : cases) {
            fake.SetReply(path, c.status, c.reply);
            // The direct call starts a new request, which then meets the failing reply.
            board->OnNextButton();
            Settle();
            EXPECT_TRUE(board->spawnObjects.empty()) << c.reply;
            // Two checks in one: where the case names a message it must match exactly, and where
            // it does not, the shown message must not be empty.
            EXPECT_EQ(c.message.empty() ? !Message().empty() : Message() == c.message, true)
                << c.reply << ": " << Message();
            // Lets the message close, so that the next case cannot pass on the text of this one.
            sim.Simulate(InformationPopup::AUTO_CLOSE_SECONDS + 1);
        }
        // The first board must be closed before the second opens. The second has its own path, so
        // its good default reply is still in place.
        board->Hide();
        sim.Simulate(ANIMATION_SECONDS);
    }
}

TEST_F(BoardsPopupsTest, TheReferralPopupShowsTheCodeAndSharesTheInvitation) {
    // The empty code is a case of its own: the popup still opens and shares, and the invitation
    // then simply ends after the colon and the space.
    for (const std::string code : {"KVAB12CD", ""}) {
        GameConstants::ReferralCode = code;
        Open(PopupName::ReferralPopup);
        EXPECT_EQ(TextAt("ReferralPopup/Content/Code/Value"), code);
        Click("ReferralPopup/Content/Invite");
        // The record grows by one line per round, so the last line belongs to this round.
        const nlohmann::json share = nlohmann::json::parse(Shares().back());
        EXPECT_EQ(share.value("subject", ""), "Invite");
        EXPECT_EQ(share.value("title", ""), "Send Invitation");
        EXPECT_EQ(share.value("text", ""),
                  "Download the korvane using this link: " + platform::UrlOpener::StorePageUrl() +
                      " and Use this referral code to get extra bonus on sign up: " + code);
        EXPECT_EQ(share.value("file", ""),
                  platform::DataFolder::File(ReferralPopup::INVITE_FILE).string());
        EXPECT_EQ(share.value("mimeType", ""), "image/png");
        // Sharing does not close the popup; the back key below does.
        EXPECT_TRUE(Popup<ReferralPopup>(PopupName::ReferralPopup)->IsEnable());
        driver.PressBack();
        sim.Simulate(ANIMATION_SECONDS);
        EXPECT_FALSE(driver.IsShown("ReferralPopup"));
    }
}

TEST_F(BoardsPopupsTest, TheBonusPopupShowsTheTaglinesAndOneRowPerMilestone) {
    // One bonus is whole and one is not, and the second row shows that 2.5 keeps its fraction.
    fake.SetReply(MILESTONES_PATH, 200, R"({"status":1,"message":"","data":{
        "top_tagline":"Top","list_note":"Note","bottom_tagline":"Bottom","bonus_milestones":[
        {"games_counter":5,"bonus":10},{"games_counter":20,"bonus":2.5}]}})");
    Open(PopupName::BonusPopup);
    auto* popup = Popup<BonusPopup>(PopupName::BonusPopup);
    EXPECT_EQ(TextAt("BonusPopup/Content/TopTagline"), "Top");
    EXPECT_EQ(TextAt("BonusPopup/Content/ListNote"), "Note");
    EXPECT_EQ(TextAt("BonusPopup/Content/BottomTagline"), "Bottom");
    ASSERT_EQ(popup->spawnObjects.size(), 2u);
    auto* second = popup->spawnObjects[1]->GetComponent<BonusItem>();
    EXPECT_EQ(second->totalGameText->text, "20");
    EXPECT_EQ(second->bonusText->text, "2.5");
    driver.PressBack();
    sim.Simulate(ANIMATION_SECONDS);
    EXPECT_FALSE(driver.IsShown("BonusPopup"));

    // The second opening has no milestones, so the two rows of the first must be gone and its
    // taglines replaced.
    fake.SetReply(MILESTONES_PATH, 200, R"({"status":1,"message":"","data":{
        "top_tagline":"Only","list_note":"","bottom_tagline":"","bonus_milestones":[]}})");
    Open(PopupName::BonusPopup);
    EXPECT_EQ(TextAt("BonusPopup/Content/TopTagline"), "Only");
    EXPECT_TRUE(popup->spawnObjects.empty());
    popup->Hide();
    sim.Simulate(ANIMATION_SECONDS);
    // Valid JSON, but a list where a record is expected. It must end in the same message as text
    // that cannot be parsed.
    fake.SetReply(MILESTONES_PATH, 200, "[]");
    Open(PopupName::BonusPopup);
    EXPECT_EQ(Message(), RankingPopup::INTERNAL_SERVER_ERROR);
}

TEST_F(BoardsPopupsTest, ThePosterTakesOnlyRanksOneToThreeAndPeriodsZeroToTwo) {
    ShareRank* poster = ShareRank::instance;
    ASSERT_NE(poster, nullptr);
    // The rank counts from 1 and the period from 0, so rank 3 and period 2 both lead to index 2,
    // the last picture of each set.
    poster->SetShareImage(3, 2);
    EXPECT_EQ(poster->shareRankBg->sprite, poster->rankShareSprites[2]);
    EXPECT_EQ(poster->shareRankTime->sprite, poster->rankShareTimeSprites[2]);
    EXPECT_EQ(poster->shareRankName->text, "Me");
    EXPECT_EQ(poster->myRank, 3);
    // Both values are one past their range, so both pictures and the rank stay as they were and no
    // list is read beyond its end.
    poster->SetShareImage(4, 3);
    EXPECT_EQ(poster->shareRankBg->sprite, poster->rankShareSprites[2]);
    EXPECT_EQ(poster->shareRankTime->sprite, poster->rankShareTimeSprites[2]);
    EXPECT_EQ(poster->myRank, 3);
    // The two are judged apart for the pictures: rank 1 is valid and changes the background, while
    // period 3 leaves the time as it is. The stored rank remains 3, as it does not follow the
    // background here.
    poster->SetShareImage(1, 3);
    EXPECT_EQ(poster->shareRankBg->sprite, poster->rankShareSprites[0]);
    EXPECT_EQ(poster->myRank, 3);
    const std::string path = poster->SaveShareImage();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(logs->Contains("Saved file to: " + path));
    // Ticks count 100 ns steps from the year 1: today is about 6.4e17 of them.
    const long long ticks = ShareRank::LocalTicks();
    // A year is about 3.16e14 ticks, so the bounds reach from roughly 1997 to 2219. A count from
    // 1970 or one in another unit would fall outside them.
    EXPECT_GT(ticks, 630'000'000'000'000'000LL);
    EXPECT_LT(ticks, 700'000'000'000'000'000LL);
}

}  // namespace
}  // namespace Korvane::UI::Tests

namespace Korvane::UI::Tests {
namespace {

// The lobby with its side popups: the back key closes the open one and asks nothing more.
class LobbyBoardsTest : public StartScreensTest {
protected:
    // Here the real lobby is loaded in place of the plain screen, so its buttons and its handling
    // of the back key are under test. The replies come first because the lobby asks for its
    // settings, balance and login as it opens, and an error message over it would take the back
    // key.
    void SetUp() override {
        StartScreensTest::SetUp();
        GameConstants::Login = true;
        GameConstants::AuthKey = "stored-key";
        fake.SetReply("/beforeauth/get_app_configuration_variables", 200,
                      R"({"status":1,"message":"","data":{}})");
        fake.SetReply("/afterauth/get_current_balance", 200,
                      R"({"status":1,"message":"","data":{"wallet_balance":10}})");
        fake.SetReply("/afterauth/auto_login", 200,
                      R"({"status":1,"message":"","data":{"player_name":"Me"}})");
        // The popups need no more than a good reply each, since these tests look at opening and
        // closing and not at the rows.
        fake.SetReply(BOARD_PATH, 200, BoardReply(2, 0));
        fake.SetReply(BONUS_BOARD_PATH, 200, BonusReply(2, -1));
        fake.SetReply(MILESTONES_PATH, 200, R"({"status":1,"message":"","data":{}})");
        // The side popups are listed twice, for the controller and, through the override on the
        // lobby's root, for the lobby itself. The exit popup is a plain sample popup under the
        // name the lobby expects.
        LoadScene(R"({"name": "Services", "components": [{"type": "AnalyticsTracker"},
              {"type": "APIManager"}]},
            {"name": "ViewController", "components": [{"type": "ViewController",
              "initScreen": "RaceSelectionScreen", "screens": ["RaceSelectionScreen"],
              "screenNames": ["RaceSelectionScreen"],
              "popups": ["InformationPopup", "LeaderboardPopup", "BonusLeaderboardPopup",
                         "ReferralPopup", "BonusPopup", "GameExitPopup"],
              "popupNames": ["InformationPopup", "LeaderboardPopup", "BonusLeaderboardPopup",
                             "ReferralPopup", "BonusPopup", "GameExitPopup"]}]},
            {"prefab": "ui/RaceSelectionScreen.json", "overrides": [{"path": "",
              "type": "RaceSelectionScreen",
              "popups": ["LeaderboardPopup", "BonusLeaderboardPopup", "ReferralPopup",
                         "BonusPopup", "GameExitPopup"],
              "popupNames": ["LeaderboardPopup", "BonusLeaderboardPopup", "ReferralPopup",
                             "BonusPopup", "GameExitPopup"]}]},
            {"prefab": "ui/InformationPopup.json"},
            {"prefab": "ui/LeaderboardPopup.json"},
            {"prefab": "ui/BonusLeaderboardPopup.json"},
            {"prefab": "ui/ReferralPopup.json"},
            {"prefab": "ui/BonusPopup.json"},
            {"prefab": "ui/SamplePopup.json", "name": "GameExitPopup"})");
        Settle();
        sim.Simulate(ANIMATION_SECONDS);
    }
};

TEST_F(LobbyBoardsTest, TheBackKeyClosesAnOpenSidePopupWithoutAskingToExit) {
    // Each popup is named after its button: Leaderboard opens LeaderboardPopup. A further entry
    // must keep to that rule.
    for (const char* button : {"Leaderboard", "BonusLeaderboard", "Referral", "Bonus"}) {
        ASSERT_TRUE(driver.Click(std::string("RaceSelectionScreen/Content/") + button)) << button;
        Settle();
        sim.Simulate(ANIMATION_SECONDS);
        const std::string popup = std::string(button) + "Popup";
        EXPECT_TRUE(driver.IsShown(popup)) << popup;
        // The open popup has to use up the key. If it also reached the lobby, the exit popup would
        // show and the check below would fail.
        driver.PressBack();
        sim.Simulate(ANIMATION_SECONDS);
        EXPECT_FALSE(driver.IsShown(popup)) << popup;
        EXPECT_FALSE(driver.IsShown("GameExitPopup")) << popup;
    }
    // With nothing open, the same key must ask about leaving. This shows that the exit popup
    // stayed away in the loop because a side popup was open, and not because the lobby ignores the
    // key.
    driver.PressBack();
    sim.Simulate(ANIMATION_SECONDS);
    EXPECT_TRUE(driver.IsShown("GameExitPopup"));
}

}  // namespace
}  // namespace Korvane::UI::Tests
