// Entries, race records, heartbeats, the two end reports, time-outs, matchmaking, private rooms.
#include "tests/server/ServerFixture.h"

#include <atomic>
#include <barrier>
#include <thread>

namespace KorvaneServer::Testing {
namespace {

// Betting id of the entry that costs nothing, so a player without a deposit can take it; the entry
// list shows it first with betting_amount 0.
constexpr int FREE_CAR = 1;
constexpr int CAR_10 = 2;  ///< entry 10 rupees, prize 18

class ServerRaces : public ServerFixture {
protected:
    // The base SetUp must run first, because it starts the server and the client that NewPlayer
    // and Deposit use. Both players begin each test with 100 rupees, which the balance helpers
    // report as 10000 paise.
    void SetUp() override {
        ServerFixture::SetUp();
        a = NewPlayer();
        b = NewPlayer();
        Api().Deposit(a, "100");
        Api().Deposit(b, "100");
    }

    // A valid entry form for `room`. Tests that expect a refusal change one field of it, so the
    // refusal can be put down to that field.
    ApiClient::Form RaceForm(const std::string& room, int bettingId = CAR_10) {
        return {{"room_code", room},
                {"race_type", "Public"},
                {"betting_amount_id", std::to_string(bettingId)},
                {"mode", "TargetSet"},
                {"track", "City"},
                {"vehicle_type", "Car"},
                {"vehicle_model", "Sedan"},
                {"opponent_id", ""}};
    }
    // Falls back to an empty string when the reply carries no code, so a test that depends on the
    // room asserts that it is not empty.
    std::string RequestRoom(const ApiClient::Player& player, int bettingId = CAR_10) {
        return Api()
            .After("request_race", player.authKey,
                   {{"betting_amount_id", std::to_string(bettingId)}})
            .Data()
            .value("unique_room_code", "");
    }
    // Serves both as heartbeat and as state query: looking at the status also restarts the
    // time-out, so where a test calls it matters.
    ApiClient::Reply Timer(const ApiClient::Player& player, const std::string& room) {
        return Api().After("update_race_timer", player.authKey, {{"room_code", room}});
    }
    // `won` is "Y" or "N" from the reporting player's own side, so agreement means one of each.
    // The reply has status 1 once the race is settled and 0 while it is open.
    ApiClient::Reply End(const ApiClient::Player& player, const std::string& room,
                         const char* won) {
        return Api().After("end_race", player.authKey,
                           {{"room_code", room}, {"winning_status", won}});
    }

    ApiClient::Player a, b;
};

// Follows one race through entry, start, both reports and the history, checking the balances on
// the way.
TEST_F(ServerRaces, AgreeingReportsPayThePrizeOnceToTheWinner) {
    const std::string room = RequestRoom(a);
    ASSERT_FALSE(room.empty());
    ASSERT_EQ(Api().After("create_race_record", a.authKey, RaceForm(room)).Status(), 1);
    // Recording the same player again takes nothing more.
    ASSERT_EQ(Api().After("create_race_record", a.authKey, RaceForm(room)).Status(), 1);
    // One entry of 1000 paise from 10000 leaves 9000; a second charge for the repeated record
    // would show as 8000.
    EXPECT_EQ(UsablePaise(a), 9000);
    // With only one player recorded the start is refused; the same call succeeds once b has
    // joined.
    EXPECT_EQ(Api().After("start_race", a.authKey, {{"room_code", room}}).Status(), 0);
    ASSERT_EQ(Api().After("create_race_record", b.authKey, RaceForm(room)).Status(), 1);
    ASSERT_EQ(Api().After("start_race", a.authKey, {{"room_code", room}}).Status(), 1);
    EXPECT_EQ(Timer(b, room).Data().value("status", ""), "RUNNING");
    Advance(100);  // past the fastest finish of 30 blocks

    // A claim alone credits nothing, and the answer says so (status 0: the result is open).
    const ApiClient::Reply first = End(a, room, "Y");
    EXPECT_EQ(first.Status(), 0);
    // The default of -1 makes a missing field fail here instead of passing as a true zero.
    EXPECT_EQ(first.Data().value("winning_amount", -1), 0);
    EXPECT_EQ(Timer(b, room).Data().value("status", ""), "RUNNING");
    // b's "N" agrees with a's "Y" and settles the race. The reply gives the reporter's own
    // winnings, so the loser reads 0 although the prize has just been paid.
    EXPECT_EQ(End(b, room, "N").Data().value("winning_amount", -1), 0);
    const ApiClient::Reply timer = Timer(b, room);
    EXPECT_EQ(timer.Data().value("status", ""), "COMPLETED");
    EXPECT_EQ(timer.Data().value("user_id_winner", ""), std::to_string(a.userId));
    const ApiClient::Reply again = End(a, room, "Y");  // a repeat pays nothing more
    EXPECT_EQ(again.Status(), 1);
    // This reply counts whole rupees, while the helpers below count paise: 18 here is 1800 there.
    EXPECT_EQ(again.Data().value("winning_amount", -1), 18);
    EXPECT_EQ(WinningPaise(a), 1800);
    // The usable balance includes winnings, so the prize is added to what the entry left: 9000 +
    // 1800 = 10800.
    EXPECT_EQ(UsablePaise(a), 9000 + 1800);
    EXPECT_EQ(UsablePaise(b), 9000);
    ExpectLedgerConsistent(a);
    ExpectLedgerConsistent(b);

    const ApiClient::Reply history = Api().After("get_race_history", a.authKey, {{"page", "1"}});
    ASSERT_EQ(history.Data().at("records").size(), 1u);
    const nlohmann::json& record = history.Data().at("records")[0];
    EXPECT_EQ(record.value("status", ""), "COMPLETED");
    EXPECT_EQ(record.value("winning_status", -1), 1);
    // The key is spelled this way in the reply; value() would return the default 0 for any other
    // spelling.
    EXPECT_EQ(record.value("opponant_id", 0), b.userId);
    // The history gives the amount as text with two decimals, unlike the number in the end_race
    // reply.
    EXPECT_EQ(record.value("winning_amount", ""), "18.00");
}

// Both players claim the win, so no prize is due to either. The race stays open for 180 seconds
// and then both entries go back.
TEST_F(ServerRaces, ConflictingReportsWithoutARoomReportAreRefundedForReview) {
    const std::string room = PlayRace(a, b, CAR_10, "Y", "Y");
    EXPECT_EQ(Timer(a, room).Data().value("status", ""), "RUNNING");  // waiting for the room
    // Checks the limit from both sides: after 179 seconds the entry is still held (9000), and one
    // second more releases it (10000).
    Advance(179);
    EXPECT_EQ(UsablePaise(a), 9000);
    Advance(1);
    EXPECT_EQ(Timer(a, room).Data().value("status", ""), "CANCELLED");
    EXPECT_EQ(UsablePaise(a), 10000);
    EXPECT_EQ(UsablePaise(b), 10000);
    // Players are told CANCELLED, but the stored state is DISPUTED and the review column is
    // filled, which keeps the case apart from a plain cancellation.
    EXPECT_EQ(QueryText(DbPath(), "SELECT state FROM races"), "DISPUTED");
    EXPECT_NE(QueryText(DbPath(), "SELECT review FROM races"), "");
}

// With both reports silent PlayRace does not move the clock, so the seconds below count from the
// start of the race.
TEST_F(ServerRaces, ARaceWithoutHeartbeatsIsCancelledAndRefunded) {
    const std::string room = PlayRace(a, b, CAR_10, "", "");
    Advance(120);
    EXPECT_EQ(Timer(a, room).Data().value("status", ""), "RUNNING");  // a heartbeat in time
    // The limit runs from the last heartbeat, not from the start: 120 + 179 = 299 seconds have
    // passed and the entry is still held. Only a sent that heartbeat, so one player is enough to
    // keep the race alive.
    Advance(179);
    EXPECT_EQ(UsablePaise(a), 9000);
    Advance(1);
    EXPECT_EQ(Timer(b, room).Data().value("status", ""), "CANCELLED");
    EXPECT_EQ(UsablePaise(a), 10000);
    EXPECT_EQ(UsablePaise(b), 10000);
    // A claim that arrives after the cancellation wins nothing and leaves the refund as it is.
    EXPECT_EQ(End(a, room, "Y").Data().value("winning_amount", -1), 0);
    EXPECT_EQ(UsablePaise(a), 10000);
}

// a admits defeat and b stays silent. That alone does not make b the winner: b gets no prize, and
// after 180 seconds both entries are returned.
TEST_F(ServerRaces, OneReportAloneDecidesNothingAndIsRefundedForReview) {
    const std::string room = PlayRace(a, b, CAR_10, "N", "");
    Advance(179);
    EXPECT_EQ(WinningPaise(b), 0);
    Advance(1);
    EXPECT_EQ(WinningPaise(b), 0);
    EXPECT_EQ(UsablePaise(a), 10000);
    EXPECT_EQ(UsablePaise(b), 10000);
    // This "Y" would have agreed with a's "N", but it comes after the refund and can no longer
    // settle the race.
    EXPECT_EQ(End(b, room, "Y").Data().value("winning_amount", -1), 0);
    EXPECT_NE(QueryText(DbPath(), "SELECT review FROM races"), "");
}

// Sends both reports from two threads at once, over several races, so that either one may reach
// the server first.
TEST_F(ServerRaces, TwoReportsAtTheSameMomentSettleExactlyOnce) {
    constexpr int RACES = 12;
    // a loses all 12 races and pays 12 x 1000 = 12000 paise, more than the first deposit of 10000.
    // b gains 800 net per race and needs no second deposit.
    Api().Deposit(a, "100");
    // Each thread has its own client, so the two requests can be under way together without
    // sharing one.
    auto clientA = NewClient();
    auto clientB = NewClient();
    for (int i = 0; i < RACES; ++i) {
        const std::string room = PlayRace(a, b, CAR_10, "", "");
        // PlayRace was silent and left the clock alone, so the time a win needs is added here.
        Advance(100);
        // Holds each thread until the other has arrived, so that thread start-up time does not
        // decide the order.
        std::barrier start(2);
        // Each thread writes only its own reply, and both are read only after the joins, so no
        // lock is needed.
        ApiClient::Reply replyA, replyB;
        std::thread threadA([&] {
            start.arrive_and_wait();
            replyA = clientA->After("end_race", a.authKey,
                                    {{"room_code", room}, {"winning_status", "N"}});
        });
        std::thread threadB([&] {
            start.arrive_and_wait();
            replyB = clientB->After("end_race", b.authKey,
                                    {{"room_code", room}, {"winning_status", "Y"}});
        });
        threadA.join();
        threadB.join();
        // The first of the two finds the result open (status 0), the second settles it.
        ASSERT_EQ(replyA.Status() + replyB.Status(), 1);
        EXPECT_EQ(replyA.Data().value("winning_amount", -1), 0);
        // b reads 18 only when its report came second. If it came first, the reply says 0 and the
        // prize is credited when a's report arrives.
        EXPECT_EQ(replyB.Data().value("winning_amount", -1), replyB.Status() == 1 ? 18 : 0);
    }
    // The row count rules out a double payment, and the sum below shows that all 12 x 1800 = 21600
    // paise went to b.
    EXPECT_EQ(QueryInt(DbPath(), "SELECT COUNT(*) FROM ledger WHERE kind = 'PRIZE'"), RACES);
    EXPECT_EQ(
        QueryInt(DbPath(), "SELECT SUM(d_winning) FROM ledger WHERE kind = 'PRIZE' AND user_id = " +
                               std::to_string(b.userId)),
        RACES * 1800);
    ExpectLedgerConsistent(a);
    ExpectLedgerConsistent(b);
}

// Goes through the reasons for refusing an entry, then shows that the refused attempts left the
// room open to its two players.
TEST_F(ServerRaces, EntriesNeedTheBalanceAndMatchTheRoom) {
    const ApiClient::Player poor = NewPlayer();
    EXPECT_EQ(Api().After("request_race", poor.authKey, {{"betting_amount_id", "2"}}).Status(), 0);
    const std::string freeRoom = RequestRoom(poor, FREE_CAR);
    ASSERT_FALSE(freeRoom.empty());
    EXPECT_EQ(
        Api().After("create_race_record", poor.authKey, RaceForm(freeRoom, FREE_CAR)).Status(), 1);

    const std::string room = RequestRoom(a);
    // The code is genuine, so what stands in the way is the missing 10 rupees.
    EXPECT_EQ(Api().After("create_race_record", poor.authKey, RaceForm(room)).Status(), 0);
    // b has the money, but entry 3 is not the one this room was requested for.
    EXPECT_EQ(Api().After("create_race_record", b.authKey, RaceForm(room, 3)).Status(), 0);
    EXPECT_EQ(Api().After("create_race_record", b.authKey, RaceForm("KRNOTISSUED")).Status(), 0);
    ApiClient::Form bike = RaceForm(room);
    // The form still says "Car", so this model does not fit the vehicle type.
    bike["vehicle_model"] = "Ninja";
    EXPECT_EQ(Api().After("create_race_record", b.authKey, bike).Status(), 0);
    ASSERT_EQ(Api().After("create_race_record", a.authKey, RaceForm(room)).Status(), 1);
    ASSERT_EQ(Api().After("create_race_record", b.authKey, RaceForm(room)).Status(), 1);
    const ApiClient::Player third = NewPlayer();
    // The third player can pay, which leaves the full room as the ground for refusal; the balance
    // of 5000 then shows that nothing was taken.
    Api().Deposit(third, "50");
    EXPECT_EQ(Api().After("create_race_record", third.authKey, RaceForm(room)).Status(), 0);
    EXPECT_EQ(UsablePaise(third), 5000);
    // A player with no record in the race cannot report its result either.
    EXPECT_EQ(Api()
                  .After("end_race", third.authKey, {{"room_code", room}, {"winning_status", "Y"}})
                  .Status(),
              0);
}

TEST_F(ServerRaces, EntryListCountsWaitingPlayersAndRunningRaces) {
    const std::string waitingRoom = RequestRoom(a);
    ASSERT_EQ(Api()
                  .After("create_match_making_record", a.authKey,
                         {{"room_code", waitingRoom},
                          {"betting_amount_id", "2"},
                          {"mode", "TargetSet"},
                          {"track", "Snow"},
                          {"vehicle_type", "Car"}})
                  .Status(),
              1);
    // The list is read as b, because a player's own record is left out; an empty list is answered
    // with status 0.
    const ApiClient::Reply open = Api().After("get_match_making_records", b.authKey);
    ASSERT_EQ(open.Status(), 1);
    ASSERT_EQ(open.Data().size(), 1u);
    EXPECT_EQ(open.Data()[0].value("betting_amount", ""), "10.00");
    EXPECT_EQ(open.Data()[0].value("track", ""), "Snow");
    EXPECT_EQ(Api().After("get_match_making_records", a.authKey).Status(), 0);  // not one's own

    const ApiClient::Player c = NewPlayer();
    const ApiClient::Player d = NewPlayer();
    // Neither player reports, so the race is still running when the entries are counted. The free
    // entry spares c and d a deposit.
    PlayRace(c, d, FREE_CAR, "", "");
    const ApiClient::Reply entries =
        Api().After("get_betting_amounts", a.authKey, {{"vehicle_type", "Car"}});
    ASSERT_TRUE(entries.Data().is_array());
    // Index 0 is the free entry, where c and d are racing, and index 1 is the 10 rupee entry,
    // where a is waiting. The -1.0 default keeps a missing amount from passing as free.
    EXPECT_EQ(entries.Data()[0].value("betting_amount", -1.0), 0.0);
    EXPECT_FALSE(entries.Data()[0].value("betting_title", "").empty());
    EXPECT_EQ(entries.Data()[0].value("running_games", -1), 1);
    EXPECT_EQ(entries.Data()[1].value("users_waiting", -1), 1);

    ASSERT_EQ(Api()
                  .After("remove_match_making_record", a.authKey,
                         {{"room_code", waitingRoom},
                          {"betting_amount_id", "2"},
                          {"mode", "TargetSet"},
                          {"track", "Snow"},
                          {"vehicle_type", "Car"}})
                  .Status(),
              1);
    // With a's record removed nothing is left for b, so the status falls back to 0.
    EXPECT_EQ(Api().After("get_match_making_records", b.authKey).Status(), 0);
}

TEST_F(ServerRaces, OnlyThePlayerGivenARoomCodeMayAdvertiseIt) {
    const std::string room = RequestRoom(a);
    const ApiClient::Form record{{"room_code", room},
                                 {"betting_amount_id", "2"},
                                 {"mode", "TargetSet"},
                                 {"track", "Snow"},
                                 {"vehicle_type", "Car"}};
    const ApiClient::Reply stolen = Api().After("create_match_making_record", b.authKey, record);
    EXPECT_EQ(stolen.Status(), 0);
    EXPECT_FALSE(stolen.Message().empty());
    // Asked as a on purpose: the list hides only one's own records, so a record stored for b would
    // appear here.
    EXPECT_EQ(Api().After("get_match_making_records", a.authKey).Status(), 0);
    ASSERT_EQ(Api().After("create_match_making_record", a.authKey, record).Status(), 1);
    EXPECT_EQ(Api().After("get_match_making_records", b.authKey).Data().size(), 1u);
}

TEST_F(ServerRaces, PrivateRoomCodesStandForTheirRoom) {
    const ApiClient::Reply created = Api().After("create_private_room", a.authKey,
                                                 {{"room_code", "room-of-a"},
                                                  {"mode", "TimeEvent"},
                                                  {"track", "Desert"},
                                                  {"vehicle_type", "Car"},
                                                  {"betting_amount_id", "2"}});
    ASSERT_EQ(created.Status(), 1);
    const std::string code = created.Data().value("private_room_code", "");
    ASSERT_EQ(code.size(), 6u);
    // The alphabet has no I, L, O, 0 or 1, characters that are easily mistaken for each other when
    // a code is passed on.
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHJKMNPQRSTUVWXYZ23456789"), std::string::npos);
    const ApiClient::Reply checked =
        Api().After("check_private_room", b.authKey, {{"private_room_code", code}});
    ASSERT_EQ(checked.Status(), 1);
    EXPECT_EQ(checked.Data().value("room_code", ""), "room-of-a");
    EXPECT_EQ(checked.Data().value("mode", ""), "TimeEvent");
    EXPECT_EQ(checked.Data().value("betting_amount", 0.0), 10.0);
    EXPECT_EQ(checked.Data().value("winning_amount", 0.0), 18.0);
    // Right in length and alphabet, so it is refused for not having been issued rather than for
    // its form.
    EXPECT_EQ(
        Api().After("check_private_room", b.authKey, {{"private_room_code", "ZZZZZZ"}}).Status(),
        0);
    // An hour later the code no longer leads to the room. The test does not pin the exact moment
    // it expires.
    Advance(3600);
    EXPECT_EQ(Api().After("check_private_room", b.authKey, {{"private_room_code", code}}).Status(),
              0);
}

}  // namespace
}  // namespace KorvaneServer::Testing
