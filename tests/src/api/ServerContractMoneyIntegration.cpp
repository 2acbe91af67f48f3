// The race, wallet, payment, withdrawal, leaderboard and history operations of the client
// against the real server, on the road a paying player takes: money added through the gateway,
// a public race won against a referred opponent, winnings withdrawn. Each step's state comes
// from the steps before it; each reply is decoded by the client's own record.
#include "api/records/AppConfigurationDataParser.h"
#include "api/records/BetAmountSelectionDataParser.h"
#include "api/records/BettingAmounts.h"
#include "api/records/BonusDataParser.h"
#include "api/records/BonusLeaderboardDataParser.h"
#include "api/records/CheckPrivateRoomDataParser.h"
#include "api/records/CreatePrivateRaceDataParser.h"
#include "api/records/CreateTokenResponse.h"
#include "api/records/LeaderboardDataParser.h"
#include "api/records/MatchmakingDataParser.h"
#include "api/records/RaceEndDataParser.h"
#include "api/records/RaceHistoryDataParser.h"
#include "api/records/RaceLog.h"
#include "api/records/ReferralBonusHistory.h"
#include "api/records/RequestForRace.h"
#include "api/records/SignUpDataParser.h"
#include "api/records/UpdatePaymentStatusResponse.h"
#include "api/records/UpdateRaceTimer.h"
#include "api/records/UserBalance.h"
#include "api/records/UserProfile.h"
#include "api/records/WalletHistoryDataParser.h"
#include "api/records/WithdrawalHistoryDataParser.h"
#include "core/GameEnums.h"
#include "tests/src/api/ServerContractFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Korvane::Tests {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* PHONE = "9123400011";
constexpr const char* OPPONENT_PHONE = "9123400012";
constexpr int PRO_ENTRY = 3;  ///< the development server's 50-rupee car entry, prize 90
/// Replies whose payload the callers ignore.
const std::set<std::string> NO_PAYLOAD{"data", "data.phone"};

// Each test starts with two signed-up players. The client's own player has no money until AddMoney
// is called; the rival signed up with that player's referral code and already holds 100 rupees.
class ServerContractMoneyIntegration : public ServerContract {
protected:
    void SetUp() override {
        // A small withdrawal minimum, so one race's prize can be withdrawn.
        settings = {{"appConfiguration", {{"MIN_AMOUNT_FOR_WITHDRAWAL_MONEY_REQUEST", 20}}}};
        ServerContract::SetUp();
        // Operations that take no such arguments read the choice from these globals:
        // GetBettingAmount the vehicle, CreatePrivateRoom the mode and track. The values also have
        // to match what WinARace sends for the rival.
        GameEnums::vehicleType = VehicleType::Car;
        GameEnums::raceType = RaceType::TargetSet;
        GameEnums::themeType = ThemeType::City;
        GameEnums::carType = CarType::Sedan;
        me = SignUpThroughTheClient(PHONE, "asha");
        // SignUpThroughTheClient returns only the user id, so the referral code is fetched with a
        // profile request.
        const auto profile =
            Read<UserProfile>(Call([](APIManager& m, auto s, auto f) { m.GetProfile(s, f); }));
        // Signing up with this code makes the client's player the referrer, which is where the 1
        // rupee of bonus in the tests below comes from.
        rival = Server().SignUp(OPPONENT_PHONE, "rival", profile.Data->ReferralCode);
        // Enough for one 50-rupee entry, so the rival can always join the race.
        Server().Deposit(rival, "100");
    }
    // The globals outlive the test, and some tests switch to a bike, another mode or another
    // track; without this the next suite would start from those choices.
    void TearDown() override {
        GameEnums::vehicleType = VehicleType::Car;
        GameEnums::raceType = RaceType::TargetSet;
        GameEnums::themeType = ThemeType::City;
        ServerContract::TearDown();
    }

    // Returns a copy, as the record Read gives back is a temporary. Each call asks the server
    // again, so it shows the balance at that moment.
    UserBalanceData Balance() {
        return *Read<UserBalance>(Call([](APIManager& m, auto s, auto f) {
                    m.GetUserBalance(s, f);
                })).Data;
    }
    /// Money added as the add-money screen does it: a token, the gateway, the server's verdict.
    void AddMoney(const std::string& rupees);
    /// A public race at the Pro entry that the client's player wins; its room code.
    std::string WinARace();

    // Sent as the rival's opponent id, and compared with the winner and the leaderboard rows.
    std::int64_t me = 0;
    // Its authKey signs the raw requests made for the rival; its userId is compared with the
    // opponent and referral rows.
    Raw::Player rival;
};

// Runs the payment in three steps: the server issues an order and token, the gateway simulator
// completes the order, and the client hands the gateway's report back to the server. The order id
// ties the three together and is compared again at the end.
void ServerContractMoneyIntegration::AddMoney(const std::string& rupees) {
    const auto token = Read<CreateTokenResponse>(
        Call([&](APIManager& m, auto s, auto f) { m.CreatePaymentToken(rupees, s, f); }));
    const CreateTokenData& order = *token.Data;
    EXPECT_THAT(order.Token, Not(IsEmpty()));
    EXPECT_THAT(order.OrderId, Not(IsEmpty()));
    // The amount comes as text, so both sides are compared as numbers and "100" equals "100.00".
    EXPECT_EQ(DecimalFromText(order.Amount), std::stod(rupees));
    EXPECT_THAT(order.Webhook, HasSubstr("/gateway/webhook"));
    EXPECT_EQ(order.AppId, "KORVANE-DEV-APP");
    EXPECT_EQ(order.Currency, "INR");

    // The gateway's completion report, which the payment layer hands to the screen.
    const Raw::Reply checkout = Server().Post("/gateway/checkout", {{"order_id", order.OrderId},
                                                                    {"token", order.Token},
                                                                    {"outcome", "SUCCESS"},
                                                                    {"notify", "0"}});
    // A failed ASSERT leaves only this function, not the test that called it; the balance checks
    // there would then fail as well.
    ASSERT_EQ(checkout.Status(), 1) << checkout.body.dump();
    const nlohmann::json& report = checkout.Data();
    // A field the report lacks becomes an empty string and is passed on as such, so the server's
    // verdict decides whether it mattered.
    auto field = [&](const char* key) { return report.value(key, std::string()); };
    // The report goes on unchanged, signature included, since the server has to judge the
    // gateway's own words.
    const auto verdict = Read<UpdatePaymentStatusResponse>(Call([&](APIManager& m, auto s, auto f) {
        m.UpdatePaymentStatus(field("orderId"), field("orderAmount"), field("referenceId"),
                              field("txStatus"), field("paymentMode"), field("txMsg"),
                              field("txTime"), field("signature"), s, f);
    }));
    EXPECT_EQ(verdict.Data->OrderId, order.OrderId);
    EXPECT_THAT(verdict.Message, Not(IsEmpty()));  // the add-money screen shows it
}

// Takes a race from request to finish, playing both sides: the client for its own player, raw
// requests for the rival. Callers add money first, because the 50-rupee entry is paid from it.
// Checks here are EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a
// value.
std::string ServerContractMoneyIntegration::WinARace() {
    // RequestForRace has no entry argument and takes it from this global.
    GameConstants::BettingId = PRO_ENTRY;
    const auto request =
        Read<RequestForRace>(Call([](APIManager& m, auto s, auto f) { m.RequestForRace(s, f); }));
    // This code names the race in all the steps below, for both players.
    const std::string room = request.Data->UniqueRoomCode;
    EXPECT_THAT(room, Not(IsEmpty()));
    const std::string rivalId = std::to_string(rival.userId);
    // Each player creates the race under the same room code and names the other as opponent.
    Read<SignUpDataParser>(Call([&](APIManager& m, auto s, auto f) {
                               m.CreateRace("Public", rivalId, room, PRO_ENTRY, s, f);
                           }),
                           NO_PAYLOAD);
    // The rival's half spells out what the client takes from GameEnums. Entry, mode, track and
    // vehicle must agree with SetUp's choices, so a change there has to be made here too.
    const Raw::Reply joined = Server().After("create_race_record", rival.authKey,
                                             {{"room_code", room},
                                              {"race_type", "Public"},
                                              {"betting_amount_id", "3"},
                                              {"mode", "TargetSet"},
                                              {"track", "City"},
                                              {"vehicle_type", "Car"},
                                              {"vehicle_model", "Sedan"},
                                              {"opponent_id", std::to_string(me)}});
    EXPECT_EQ(joined.Status(), 1) << joined.body.dump();
    // Started only after both players have joined.
    Read<SignUpDataParser>(Call([&](APIManager& m, auto s, auto f) { m.StartRace(room, s, f); }),
                           NO_PAYLOAD);

    // There is no winner while the race runs, so only that key is excused. The same request after
    // the finish has no excuse and must name one.
    const auto running = Read<UpdateRaceTimer>(
        Call([&](APIManager& m, auto s, auto f) { m.UpdateRaceTimer(room, s, f); }),
        {"data.user_id_winner"});
    EXPECT_EQ(running.Data->Status, "RUNNING");
    // RaceLog takes the activity as JSON text, so the line is built from the client's own record.
    const std::string activity = Korvane::RaceLog{"Join Race", "asha joined"}.ToJson();
    Read<SignUpDataParser>(
        Call([&](APIManager& m, auto s, auto f) { m.RaceLog(room, activity, s, f); }), NO_PAYLOAD);

    // The rival concedes first: a win conceded may come before the fastest possible finish.
    Server().After("end_race", rival.authKey, {{"room_code", room}, {"winning_status", "N"}});
    // The rival has reported "N" and the player now reports "Y", so both sides agree on the winner
    // and the reply can already carry the prize.
    const auto ended = Read<RaceEndDataParser>(
        Call([&](APIManager& m, auto s, auto f) { m.EndRace(room, "Y", "Finished", s, f); }));
    EXPECT_EQ(ended.Data->winningAmount, 90);
    const auto over = Read<UpdateRaceTimer>(
        Call([&](APIManager& m, auto s, auto f) { m.UpdateRaceTimer(room, s, f); }));
    EXPECT_EQ(over.Data->Status, "COMPLETED");
    // The winner's id comes as text, while the stored id is a number.
    EXPECT_EQ(over.Data->UserIdWinner, std::to_string(me));
    return room;
}

TEST_F(ServerContractMoneyIntegration, AddedMoneyLandsInTheBalanceAndTheWalletHistory) {
    AddMoney("100");
    const UserBalanceData balance = Balance();
    EXPECT_FLOAT_EQ(balance.WalletBalance, 100);
    EXPECT_FLOAT_EQ(balance.UsableBalance, 100);
    // Added money raises the wallet and the usable balance but is not winnings.
    EXPECT_FLOAT_EQ(balance.WinningBalance, 0);

    const auto history = Read<WalletHistoryDataParser>(
        Call([](APIManager& m, auto s, auto f) { m.GetWalletHistory(1, s, f); }));
    // ASSERT, because the row is taken by index just below.
    ASSERT_EQ(history.Data->Records.size(), 1u);
    const WalletHistoryRecord& row = history.Data->Records[0];
    // The row shows the amount as it comes; its sign decides the colour.
    EXPECT_EQ(row.Amount, "+100.00");
    EXPECT_THAT(row.TransactionType, Not(IsEmpty()));
    EXPECT_THAT(row.WalletHistroyMessage, Not(IsEmpty()));
    EXPECT_GT(row.CreatedAt, 0);
    EXPECT_FLOAT_EQ(history.Data->UsableBalance, 100);
    EXPECT_EQ(history.Data->Page, 1);
    EXPECT_EQ(history.Data->TotalRecords, 1);
    // The single row fits on page 1, so there is no further page to ask for.
    EXPECT_EQ(history.Data->IsHaveMoreRecords, "N");
}

// The add-money screen lets through whole rupees from 10 to 10000; the server takes exactly these.
TEST_F(ServerContractMoneyIntegration, TheServerTakesTheAmountsTheAddMoneyScreenLetsThrough) {
    // 9 and 10, 10000 and 10001 stand on either side of the two limits. 10.50 lies between them
    // but is not a whole number of rupees.
    const struct {
        const char* amount;
        bool taken;
    } cases[] = {{"9", false},     {"10", true},     {"10000", true},
                 {"10001", false}, {"10.50", false}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // Refused amounts come back as ordinary replies with another status. Read would report
        // those as failures, so the reply is decoded here.
        const auto reply =
            Call([&](APIManager& m, auto s, auto f) { m.CreatePaymentToken(c.amount, s, f); });
        ASSERT_TRUE(reply);
        const auto token = ReadRecord<CreateTokenResponse>(*reply);
        ASSERT_TRUE(token) << *reply;
        EXPECT_EQ(token->Status == 1, c.taken) << *reply;
        // A refusal needs a message for the screen to show.
        if (!c.taken) {
            EXPECT_THAT(token->Message, Not(IsEmpty()));
        }
    }
}

// The withdrawal popup shows the configured minimum; the server refuses below it, not at it.
TEST_F(ServerContractMoneyIntegration, TheMinimumWithdrawalShownIsTheOneTheServerApplies) {
    // Read through the client's configuration record, so the number tested below is the one the
    // popup would show.
    const int minimum = Read<AppConfigurationDataParser>(Call([](APIManager& m, auto s, auto f) {
                            m.GetAppConfiguration(s, f);
                        })).Data->MinmumWithdrawalableAmount;
    // 20 is the value SetUp lays over the default of 100. If it did not arrive, the amounts below
    // would test another limit.
    ASSERT_EQ(minimum, 20);
    AddMoney("100");
    // The prize of 90 covers both requests below, so a lack of winnings cannot be what refuses the
    // smaller one.
    WinARace();
    auto withdraw = [&](int rupees) {
        const std::string amount = std::to_string(rupees);
        const auto reply = Call([&](APIManager& m, auto s, auto f) {
            m.WithdrawRequest(WithdrawRequestType::UPI, amount, "asha.r@okaxis", "", "", s, f);
        });
        // -1 stands for no reply and matches neither expected status, so a failed call cannot pass
        // for a refusal.
        return reply ? ReadRecord<SignUpDataParser>(*reply).value_or(SignUpDataParser{}).Status
                     : -1;
    };
    // With a minimum of 20 this asks for 19 and is refused; the next line asks for 20 and is
    // taken.
    EXPECT_EQ(withdraw(minimum - 1), 0);
    EXPECT_EQ(withdraw(minimum), 1);
}

TEST_F(ServerContractMoneyIntegration, TheEntryListGivesBothPickersTheAmountsOfTheClass) {
    // One reply is kept and decoded twice, as the two pickers read different records from the same
    // text.
    const auto reply = Call([](APIManager& m, auto s, auto f) { m.GetBettingAmount(s, f); });
    const auto entries = Read<BettingAmounts>(reply);
    // Checked before the list is indexed. Ids start at 1 and positions at 0, so entry 3 is at
    // position 2.
    ASSERT_EQ(entries.Data->size(), 4u);
    const BettingAmountsDatum& pro = entries.Data->at(PRO_ENTRY - 1);
    EXPECT_EQ(pro.BettingAmountId, PRO_ENTRY);
    EXPECT_FLOAT_EQ(pro.BettingAmount, 50);
    EXPECT_FLOAT_EQ(pro.WinningAmount, 90);
    EXPECT_FLOAT_EQ(pro.RaceTime, 120);
    EXPECT_FLOAT_EQ(pro.RaceDistance, 35);
    const BettingAmountsDatum& free = entries.Data->front();
    EXPECT_FLOAT_EQ(free.BettingAmount, 0);
    EXPECT_EQ(free.BettingTitle, "Free Race");  // shown instead of an amount of 0

    // The second record adds the waiting and running counts, both 0 because no room has been
    // opened yet.
    const auto busy = Read<BetAmountSelectionDataParser>(reply);
    ASSERT_EQ(busy.Data->size(), 4u);
    EXPECT_EQ(busy.Data->at(PRO_ENTRY - 1).WaitingUser, 0);
    EXPECT_EQ(busy.Data->at(PRO_ENTRY - 1).RunningGames, 0);

    // GetBettingAmount takes the vehicle from this global, so the same call now lists the bike
    // entries: three instead of four. TearDown sets it back to Car.
    GameEnums::vehicleType = VehicleType::Bike;
    const auto bikes =
        Read<BettingAmounts>(Call([](APIManager& m, auto s, auto f) { m.GetBettingAmount(s, f); }));
    EXPECT_EQ(bikes.Data->size(), 3u);
}

TEST_F(ServerContractMoneyIntegration, AnOpenRoomIsListedWithItsChoicesUntilItIsRemoved) {
    // The list leaves out the asking player's own rooms: the rival opens one, the player another.
    const Raw::Reply requested =
        Server().After("request_race", rival.authKey, {{"betting_amount_id", "3"}});
    const std::string rivalRoom = requested.Data().value("unique_room_code", "");
    // The room must be listed before the client asks. Its mode and track differ from the player's
    // own TargetSet and City, so the checks below show that the values come from the room and not
    // from GameEnums.
    ASSERT_EQ(Server()
                  .After("create_match_making_record", rival.authKey,
                         {{"room_code", rivalRoom},
                          {"betting_amount_id", "3"},
                          {"mode", "TimeEvent"},
                          {"track", "Desert"},
                          {"vehicle_type", "Car"}})
                  .Status(),
              1);
    const auto open = Read<MatchmakingDataParser>(
        Call([](APIManager& m, auto s, auto f) { m.GetMatchmakingRecords(s, f); }));
    // Exactly one row: the player has not opened a room yet.
    ASSERT_EQ(open.Data->size(), 1u);
    const MatchmakingData& listed = open.Data->front();
    EXPECT_EQ(listed.RoomCode, rivalRoom);
    EXPECT_EQ(listed.Mode, RaceType::TimeEvent);
    EXPECT_EQ(listed.Track, ThemeType::Desert);
    EXPECT_EQ(listed.VehicleType, VehicleType::Car);
    EXPECT_EQ(listed.BettingAmountId, PRO_ENTRY);
    // The amounts in this list are text, so they are turned into numbers before comparing.
    EXPECT_EQ(DecimalFromText(listed.BettingAmount), 50.0);  // the joiner's entry amount
    EXPECT_EQ(DecimalFromText(listed.WinningAmount), 90.0);

    AddMoney("100");
    // Selects the same 50-rupee entry for the player's own room; the request below reads it from
    // here.
    GameConstants::BettingId = PRO_ENTRY;
    const std::string room = Read<RequestForRace>(Call([](APIManager& m, auto s, auto f) {
                                 m.RequestForRace(s, f);
                             })).Data->UniqueRoomCode;
    // Asks as the rival, since the player's own list would not show this room. It fetches the list
    // on each call, so it serves both before and after the removal.
    auto listedForRival = [&] {
        const Raw::Reply list = Server().After("get_match_making_records", rival.authKey);
        for (const nlohmann::json& record : list.Data())
            if (record.value("room_code", "") == room) return true;
        return false;
    };
    Read<SignUpDataParser>(Call([&](APIManager& m, auto s, auto f) {
                               m.CreateMatchMakingRecord(room, PRO_ENTRY, "TargetSet", "City",
                                                         "Car", s, f);
                           }),
                           NO_PAYLOAD);
    EXPECT_TRUE(listedForRival());
    // Sends the same room, entry and choices as the creation, so the row removed is the one just
    // seen.
    Read<SignUpDataParser>(Call([&](APIManager& m, auto s, auto f) {
                               m.RemoveMatchMakingRecord(room, PRO_ENTRY, "TargetSet", "City",
                                                         "Car", s, f);
                           }),
                           NO_PAYLOAD);
    EXPECT_FALSE(listedForRival());
}

TEST_F(ServerContractMoneyIntegration, AWonRacePaysTheWinningsTheHistoryAndLeaderboardShow) {
    AddMoney("100");
    const std::string room = WinARace();
    const UserBalanceData balance = Balance();
    // The winnings hold the full prize of 90: the entry was not taken out of them.
    EXPECT_FLOAT_EQ(balance.WinningBalance, 90);
    // 100 added, 50 entry, 90 prize, and 1 of referral bonus from the rival's entry.
    EXPECT_FLOAT_EQ(balance.UsableBalance, 141);

    const auto races = Read<RaceHistoryDataParser>(
        Call([](APIManager& m, auto s, auto f) { m.GetRaceHistory(1, s, f); }));
    ASSERT_EQ(races.Data->Records.size(), 1u);
    const RaceHistoryRecord& race = races.Data->Records[0];
    EXPECT_EQ(race.RoomCode, room);
    EXPECT_EQ(race.Status, "COMPLETED");
    // The history shows the race from the asking player's side, so the opponent is the rival.
    EXPECT_EQ(race.OpponantId, rival.userId);
    EXPECT_EQ(race.OpponantName, "rival");
    EXPECT_FLOAT_EQ(race.BettingAmount, 50);
    EXPECT_EQ(DecimalFromText(race.WinningAmount), 90.0);
    // The result was reported as "Y" when the race ended and comes back in the history as the
    // number 1.
    EXPECT_EQ(race.WinningStatus, 1);

    const auto board = Read<LeaderboardDataParser>(Call([](APIManager& m, auto s, auto f) {
        m.GetGameleaderboard(LeaderboardFilter::TOP_WINNING, 0, 1, 10, s, f);
    }));
    // The player's own place comes in a separate part of the reply, so it is checked apart from
    // the list below.
    EXPECT_EQ(board.Data->MyData.UserId, me);
    EXPECT_EQ(board.Data->MyData.Rank, 1);
    EXPECT_EQ(board.Data->Races.Total, 1);
    EXPECT_EQ(board.Data->Races.Win, 1);
    // ASSERT, because the first row is read next. The one finished race puts its winner there,
    // with the 90 rupees of prize.
    ASSERT_FALSE(board.Data->Leaderboard.empty());
    EXPECT_EQ(board.Data->Leaderboard[0].UserId, me);
    EXPECT_EQ(board.Data->Leaderboard[0].PlayerName, "asha");
    EXPECT_EQ(board.Data->Leaderboard[0].TotalWinningBalance, 90);
}

TEST_F(ServerContractMoneyIntegration, WinningsAreWithdrawnToUpiAndBankAndListed) {
    AddMoney("100");
    WinARace();
    // The UPI request fills the UPI address and leaves the two bank fields empty; the bank request
    // below does the opposite.
    Read<SignUpDataParser>(Call([](APIManager& m, auto s, auto f) {
                               m.WithdrawRequest(WithdrawRequestType::UPI, "30", "asha.r@okaxis",
                                                 "", "", s, f);
                           }),
                           NO_PAYLOAD);
    Read<SignUpDataParser>(Call([](APIManager& m, auto s, auto f) {
                               m.WithdrawRequest(WithdrawRequestType::BANK, "20", "",
                                                 "123456789012", "hdfc0001234", s, f);
                           }),
                           NO_PAYLOAD);
    // 90 won less 30 and 20 leaves 40. The amounts leave the winnings when the request is made.
    EXPECT_FLOAT_EQ(Balance().WinningBalance, 40);

    const auto history = Read<WithdrawalHistoryDataParser>(
        Call([](APIManager& m, auto s, auto f) { m.GetWithdrawalHistory(1, s, f); }));
    ASSERT_EQ(history.Data->Records.size(), 2u);
    // The history page carries the balance too and must agree with the balance operation.
    EXPECT_FLOAT_EQ(history.Data->WinningBalance, 40);
    // Collected and compared without regard to order, so the test does not depend on which
    // withdrawal is listed first.
    std::vector<std::string> modes;
    for (const WithdrawalHistoryRecord& row : history.Data->Records) {
        modes.push_back(row.TransactionMode);
        EXPECT_GT(row.WithdrawalHistoryId, 0);
        EXPECT_THAT(row.TransactionStatus, Not(IsEmpty()));
        EXPECT_EQ(row.TransactionCurrency, "INR");
        EXPECT_GT(row.TransactionTime, 0);
    }
    EXPECT_THAT(modes, ::testing::UnorderedElementsAre("UPI", "BANK"));
}

TEST_F(ServerContractMoneyIntegration, TheReferrerSeesTheBonusOfTheReferredPlayersRace) {
    AddMoney("100");
    // The rival was referred by this player, so the race they run together is also the one that
    // earns the bonus.
    WinARace();
    const auto bonus = Read<ReferralBonusHistory>(
        Call([](APIManager& m, auto s, auto f) { m.GetReferralBonusHistory(1, s, f); }));
    ASSERT_EQ(bonus.Data->Records.size(), 1u);
    EXPECT_EQ(bonus.Data->Records[0].PlayerId, rival.userId);
    EXPECT_EQ(bonus.Data->Records[0].PlayerName, "rival");
    EXPECT_EQ(bonus.Data->Records[0].Amount, 1);
    // With a single row the total equals that row's amount of 1.
    EXPECT_EQ(bonus.Data->TotalRefereeGameBonus, 1);

    const auto milestones = Read<BonusDataParser>(
        Call([](APIManager& m, auto s, auto f) { m.GetBonusMilestone(s, f); }));
    // ASSERT on the count, because the first milestone is read by index next.
    ASSERT_EQ(milestones.Data->BonusMilestones.size(), 4u);
    EXPECT_EQ(milestones.Data->BonusMilestones[0].GamesCounter, 10);
    EXPECT_EQ(milestones.Data->BonusMilestones[0].Bonus, 5);
    EXPECT_THAT(milestones.Data->TopTagline, Not(IsEmpty()));

    const auto winners = Read<BonusLeaderboardDataParser>(Call([](APIManager& m, auto s, auto f) {
        m.GetBounsleaderboard(LeaderboardFilter::WEEKLY, s, f);
    }));
    // The reply repeats the filter it was asked with, so a board for another period would be
    // noticed.
    EXPECT_EQ(winners.Data->Filter, LeaderboardFilter::WEEKLY);
    EXPECT_THAT(winners.Data->Date, Not(IsEmpty()));
}

TEST_F(ServerContractMoneyIntegration, APrivateRaceCodeLeadsBackToItsRoomAndChoices) {
    AddMoney("100");
    GameConstants::BettingId = PRO_ENTRY;
    // Mode and track differ from SetUp's TargetSet and City, so the lookup below can return them
    // only if creation sent and stored them. CreatePrivateRoom is given just the room name and
    // reads the rest from these globals.
    GameEnums::raceType = RaceType::TimeEvent;
    GameEnums::themeType = ThemeType::Snow;
    const auto created = Read<CreatePrivateRaceDataParser>(
        Call([](APIManager& m, auto s, auto f) { m.CreatePrivateRoom("asha-room-1", s, f); }));
    // The client chooses the room name, the server returns the code. Without a code the lookup
    // cannot be made, hence the ASSERT.
    const std::string code = created.Data->PrivateRoomCode;
    ASSERT_THAT(code, Not(IsEmpty()));

    // Only the code is sent, as a joining player would do; room name, choices and amounts must all
    // come back from the server.
    const auto checked = Read<CheckPrivateRoomDataParser>(
        Call([&](APIManager& m, auto s, auto f) { m.CheckPrivateRoom(code, s, f); }));
    const CheckPrivateRoomData& race = *checked.Data;
    EXPECT_EQ(race.RoomCode, "asha-room-1");
    EXPECT_EQ(race.PrivateRoomCode, code);
    EXPECT_EQ(race.Mode, RaceType::TimeEvent);
    EXPECT_EQ(race.Track, ThemeType::Snow);
    EXPECT_EQ(race.VehicleType, VehicleType::Car);
    EXPECT_EQ(race.BettingAmountId, PRO_ENTRY);
    // The amounts come as numbers in this record, unlike the text in the matchmaking list, so they
    // need no conversion.
    EXPECT_FLOAT_EQ(race.BettingAmount, 50);
    EXPECT_FLOAT_EQ(race.WinningAmount, 90);
}

}  // namespace
}  // namespace Korvane::Tests
