// Every way a player might game a race's money, tried against the server, with the ledger
// checked after each: reports out of order or from outsiders, a silent opponent, a loser's
// claim, a finish faster than the road allows, and room reports forged, replayed or too old.
#include "server/races/JoinTicket.h"
#include "server/races/RoomReportService.h"
#include "tests/server/ServerFixture.h"

namespace KorvaneServer::Testing {
namespace {

// Plays two-player races through the server's API on a clock that Advance moves, then compares the
// race's state, its review note and both balances. Race brings a and b to a recorded or started
// race, End sends one client's claim or concession, and PostRoomReport delivers the room's own
// view. A lone claim pays nothing: the prize follows from agreeing clients or a plausible room
// report, and otherwise the time-out refunds both entries. State and Review read without a filter,
// so they rely on one race per test. ServerRaceReportOrder repeats one honest race with the room
// report at three different moments.
constexpr int CAR_10 = 2;  ///< entry 10 rupees, prize 18, 30 blocks (fastest finish 98 s)

class ServerRaceCheats : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        a = NewPlayer();
        b = NewPlayer();
        // 100 rupees each, the 10000 paise from which the balance constants below are worked out.
        Api().Deposit(a, "100");
        Api().Deposit(b, "100");
    }

    /// Both players recorded (entries taken); started unless told otherwise.
    std::string Race(bool start = true) {
        const ApiClient::Reply request =
            Api().After("request_race", a.authKey, {{"betting_amount_id", "2"}});
        const std::string room = request.Data().value("unique_room_code", "");
        const ApiClient::Form form{{"room_code", room},        {"race_type", "Public"},
                                   {"betting_amount_id", "2"}, {"mode", "TargetSet"},
                                   {"track", "City"},          {"vehicle_type", "Car"},
                                   {"vehicle_model", "Sedan"}};
        EXPECT_EQ(Api().After("create_race_record", a.authKey, form).Status(), 1);
        // The second record completes the pair and leaves the race READY; both entries are taken
        // by then, even if it never starts.
        EXPECT_EQ(Api().After("create_race_record", b.authKey, form).Status(), 1);
        if (start) {
            // One player's call is enough to start the race; it doesn't matter which of the two
            // sends it.
            EXPECT_EQ(Api().After("start_race", b.authKey, {{"room_code", room}}).Status(), 1);
        }
        return room;
    }
    // "Y" claims the win and "N" concedes. Status 0 covers refusals as well as claims still open,
    // so tests also look at the message or winning_amount.
    ApiClient::Reply End(const ApiClient::Player& player, const std::string& room,
                         const char* won) {
        return Api().After("end_race", player.authKey,
                           {{"room_code", room}, {"winning_status", won}});
    }
    std::string State() { return QueryText(DbPath(), "SELECT state FROM races"); }
    // Empty unless something about the race calls for a closer look, such as a contradicted claim
    // or an implausible room report.
    std::string Review() { return QueryText(DbPath(), "SELECT review FROM races"); }
    /// Usable balances of a and b in paise, the ledgers checked.
    std::pair<std::int64_t, std::int64_t> Balances() {
        // Checked on each call, so every balance comparison also proves that the ledger rows add
        // up to the stored balances.
        ExpectLedgerConsistent(a);
        ExpectLedgerConsistent(b);
        return {UsablePaise(a), UsablePaise(b)};
    }
    using Pair = std::pair<std::int64_t, std::int64_t>;
    static constexpr Pair REFUNDED{10000, 10000};
    // 10000 less the entry of 1000 is 9000 for both; the winner gets the prize of 18 rupees = 1800
    // paise on top.
    static constexpr Pair A_WON{9000 + 1800, 9000};
    static constexpr Pair ENTRIES_HELD{9000, 9000};

    ApiClient::Player a, b;
};

TEST_F(ServerRaceCheats, AReportBeforeTheStartIsRefusedAndTheSilenceRefundsBoth) {
    const std::string room = Race(false);
    const ApiClient::Reply early = End(a, room, "Y");
    EXPECT_EQ(early.Status(), 0);
    EXPECT_EQ(early.Message(), "The race has not started, nothing to report");
    // The field is absent, not 0, so the refusal can't be mistaken for a settled result.
    EXPECT_FALSE(early.Data().contains("winning_amount"));
    // Joins the report columns of both players; an empty result means the early claim wasn't
    // stored.
    EXPECT_EQ(QueryText(DbPath(), "SELECT group_concat(report, '') FROM race_players"), "");
    EXPECT_EQ(Balances(), ENTRIES_HELD);
    Advance(180);  // b stays silent past the time-out
    EXPECT_EQ(State(), "CANCELLED");
    EXPECT_EQ(Balances(), REFUNDED);
}

TEST_F(ServerRaceCheats, BothConcedingBeforeTheStartCallsTheRaceOffAndALoneConcessionWaits) {
    const std::string room = Race(false);
    EXPECT_EQ(End(a, room, "N").Message(), "The race has not started, nothing to report");
    EXPECT_EQ(State(), "READY");
    EXPECT_EQ(Balances(), ENTRIES_HELD);
    // A claim after the concession is not kept either: the race is still not started.
    EXPECT_EQ(End(b, room, "Y").Message(), "The race has not started, nothing to report");
    EXPECT_EQ(Balances(), ENTRIES_HELD);
    // This completes the agreement: a's earlier concession was remembered, although it got the
    // same reply as a refused claim.
    const ApiClient::Reply calledOff = End(b, room, "N");
    EXPECT_EQ(calledOff.Message(), "The race was called off, both entries are refunded");
    EXPECT_EQ(State(), "CANCELLED");
    EXPECT_EQ(Balances(), REFUNDED);
    // A further report on a closed race must not refund a second time.
    EXPECT_EQ(End(a, room, "N").Message(), "This race is over");
    EXPECT_EQ(Balances(), REFUNDED);
}

TEST_F(ServerRaceCheats, AClaimWithTheOpponentSilentPaysNothingAndIsRefundedForReview) {
    const std::string room = Race();
    // Past the 98.2 s minimum, so the claim isn't turned down as too fast.
    Advance(100);
    const ApiClient::Reply claim = End(a, room, "Y");
    EXPECT_EQ(claim.Status(), 0);  // open
    // The default of -1 tells a missing field from a real 0.
    EXPECT_EQ(claim.Data().value("winning_amount", -1), 0);
    // The time-out is 180 s after the claim: at 179 the entries are still held, and one more
    // second closes the race.
    Advance(179);
    EXPECT_EQ(Balances(), ENTRIES_HELD);
    Advance(1);
    EXPECT_EQ(State(), "DISPUTED");
    EXPECT_NE(Review(), "");
    EXPECT_EQ(Balances(), REFUNDED);
    EXPECT_EQ(End(a, room, "Y").Data().value("winning_amount", -1), 0);
}

TEST_F(ServerRaceCheats, ALoserWhoAlsoClaimsTheWinLosesWhenTheRoomSawHimLose) {
    const std::string room = Race();
    Advance(100);
    EXPECT_EQ(End(a, room, "Y").Status(), 0);
    // Two claims contradict each other, so the race stays open with the entries held until the
    // room report decides.
    EXPECT_EQ(End(b, room, "Y").Status(), 0);  // the cheat: no refund for him any more
    EXPECT_EQ(Balances(), ENTRIES_HELD);
    ASSERT_EQ(PostRoomReport(RoomReport(room, b.userId, a.userId, a.userId, "winner")).Status(), 1);
    EXPECT_EQ(State(), "COMPLETED");
    EXPECT_NE(Review(), "");  // b's report contradicts the room
    EXPECT_EQ(Balances(), A_WON);
    // Repeating a report after settlement returns the stored result, 18 for a and 0 for b, without
    // paying again.
    EXPECT_EQ(End(a, room, "Y").Data().value("winning_amount", -1), 18);
    EXPECT_EQ(End(b, room, "Y").Data().value("winning_amount", -1), 0);
}

TEST_F(ServerRaceCheats, APlayerNotInTheRaceIsRefused) {
    const std::string room = Race();
    Advance(100);
    const ApiClient::Player c = NewPlayer();
    const ApiClient::Reply outsider = End(c, room, "Y");
    EXPECT_EQ(outsider.Status(), 0);
    EXPECT_NE(outsider.Message(), "");
    // Still RUNNING: an outsider's report doesn't even open the reporting phase.
    EXPECT_EQ(State(), "RUNNING");
    EXPECT_EQ(Balances(), ENTRIES_HELD);
}

TEST_F(ServerRaceCheats, AFinishFasterThanTheRoadAllowsIsRefused) {
    const std::string room = Race();
    Advance(97);  // 30 blocks of 100 m at 110 km/h take 98.2 s
    const ApiClient::Reply fast = End(a, room, "Y");
    EXPECT_EQ(fast.Status(), 0);
    EXPECT_NE(fast.Message().find("fast"), std::string::npos) << fast.Message();
    EXPECT_EQ(QueryText(DbPath(), "SELECT group_concat(report, '') FROM race_players"), "");
    // The room's winner property that early does not count either.
    ASSERT_EQ(PostRoomReport(RoomReport(room, a.userId, b.userId, a.userId, "winner")).Status(), 1);
    EXPECT_EQ(State(), "REPORTING");  // open: only an agreement or the time-out ends it
    EXPECT_NE(Review(), "");
    EXPECT_EQ(Balances(), ENTRIES_HELD);
}

TEST_F(ServerRaceCheats, AnEarlyWinByALeaveCounts) {
    const std::string room = Race();
    // No time has passed since the start. The minimum finish time applies to a "winner" decision,
    // not to an opponent who left.
    ASSERT_EQ(PostRoomReport(RoomReport(room, a.userId, b.userId, a.userId, "left")).Status(), 1);
    EXPECT_EQ(State(), "COMPLETED");
    EXPECT_EQ(Balances(), A_WON);
}

TEST_F(ServerRaceCheats, RoomReportsWithoutTheSecretOrTooOldChangeNothing) {
    const std::string room = Race();
    Advance(100);
    // Names b as winner at a plausible time, so if any variant below were accepted, the state and
    // balances would change.
    const nlohmann::json report = RoomReport(room, a.userId, b.userId, b.userId, "winner");
    EXPECT_EQ(PostRoomReport(report, std::string(64, 'f')).Status(), 0);
    const std::string text = report.dump();
    EXPECT_EQ(Api().Post("/rooms/report", {{"report", text}}).Status(), 0);
    nlohmann::json old = report;
    // 301 seconds back, in milliseconds. PostRoomReport signs the altered copy, so only its age is
    // wrong.
    old["sentAt"] = report.at("sentAt").get<std::int64_t>() - 301'000;
    EXPECT_EQ(PostRoomReport(old).Status(), 0);
    // The signature covers the text plus one space, while the text is sent without it; a single
    // differing byte is enough for refusal.
    const ApiClient::Reply tampered = Api().Post(
        "/rooms/report",
        {{"report", text}, {"signature", RoomReportService::Sign(RoomSecret(), text + " ")}});
    EXPECT_EQ(tampered.Status(), 0);
    EXPECT_EQ(QueryInt(DbPath(), "SELECT COUNT(*) FROM room_reports"), 0);
    EXPECT_EQ(State(), "RUNNING");
    EXPECT_EQ(Balances(), ENTRIES_HELD);
}

TEST_F(ServerRaceCheats, AReplayedOrSecondRoomReportChangesNothing) {
    const std::string room = Race();
    Advance(100);
    const nlohmann::json report = RoomReport(room, a.userId, b.userId, a.userId, "winner");
    ASSERT_EQ(PostRoomReport(report).Message(), "Room report recorded");
    EXPECT_EQ(Balances(), A_WON);
    EXPECT_EQ(PostRoomReport(report).Message(), "Room report already recorded");
    // A contradicting report still answers 1, but the first one has settled the race, so b gains
    // nothing.
    EXPECT_EQ(PostRoomReport(RoomReport(room, a.userId, b.userId, b.userId, "winner")).Status(), 1);
    EXPECT_EQ(Balances(), A_WON);
    EXPECT_EQ(QueryInt(DbPath(), "SELECT COUNT(*) FROM ledger WHERE kind = 'PRIZE'"), 1);
}

TEST_F(ServerRaceCheats, TheRoomDecidesForASilentOpponentAsSoonAsItReports) {
    const std::string room = Race();
    Advance(100);
    // The loser claims the win while a stays silent; without the room this would end in a refund.
    EXPECT_EQ(End(b, room, "Y").Status(), 0);
    ASSERT_EQ(PostRoomReport(RoomReport(room, a.userId, b.userId, a.userId, "expired")).Status(),
              1);
    // Paid at once, with no Advance to the time-out.
    EXPECT_EQ(Balances(), A_WON);
    const ApiClient::Reply timer =
        Api().After("update_race_timer", b.authKey, {{"room_code", room}});
    EXPECT_EQ(timer.Data().value("status", ""), "COMPLETED");
    EXPECT_EQ(timer.Data().value("user_id_winner", ""), std::to_string(a.userId));
}

TEST_F(ServerRaceCheats, ARoomReportNamingOtherPlayersDecidesNothing) {
    const std::string room = Race();
    Advance(100);
    const ApiClient::Player c = NewPlayer();
    // b sat in that room, but beside someone who is not in this race.
    ASSERT_EQ(PostRoomReport(RoomReport(room, c.userId, b.userId, b.userId, "winner")).Status(), 1);
    EXPECT_EQ(State(), "REPORTING");  // open: only an agreement or the time-out ends it
    // The room report answers 1 because it was recorded, yet with c, who has no record in this
    // race, it only flags the race for review.
    EXPECT_NE(Review(), "");
    EXPECT_EQ(Balances(), ENTRIES_HELD);
}

// The room report before, between and after the clients' reports: one payment, the same one.
struct Order {
    // Becomes part of the test's name, so it must be unique and limited to letters, digits and
    // underscores.
    const char* name;
    int roomAt;  ///< 0 before the reports (and before the start), 1 between, 2 after
};

class ServerRaceReportOrder : public ServerRaceCheats,
                              public ::testing::WithParamInterface<Order> {};

TEST_P(ServerRaceReportOrder, PaysTheWinnerOnce) {
    const int roomAt = GetParam().roomAt;
    // Case 0 leaves the race unstarted so that the room report can arrive before the start.
    const std::string room = Race(roomAt != 0);
    // Before the start only "left" can be plausible, since a "winner" needs the minimum time. A
    // failed ASSERT in here leaves the lambda, not the test.
    auto roomReport = [&] {
        ASSERT_EQ(PostRoomReport(RoomReport(room, a.userId, b.userId, a.userId,
                                            roomAt == 0 ? "left" : "winner"))
                      .Status(),
                  1);
    };
    if (roomAt == 0) {
        roomReport();
        EXPECT_EQ(Balances(), ENTRIES_HELD);  // nothing before the start
        ASSERT_EQ(Api().After("start_race", a.authKey, {{"room_code", room}}).Status(), 1);
    }
    Advance(100);
    const ApiClient::Reply first = End(a, room, "Y");
    if (roomAt == 1) roomReport();
    const ApiClient::Reply second = End(b, room, "N");
    if (roomAt == 2) roomReport();
    // Only a room report that came first has settled the race by now; in the other cases a's claim
    // is still open and shows 0.
    EXPECT_EQ(first.Data().value("winning_amount", -1), roomAt == 0 ? 18 : 0);
    EXPECT_EQ(second.Data().value("winning_amount", -1), 0);
    // Settled in every order by now: by the room in cases 0 and 1, and in case 2 by a's claim and
    // b's concession, before the room reported.
    EXPECT_EQ(End(a, room, "Y").Data().value("winning_amount", -1), 18);
    EXPECT_EQ(State(), "COMPLETED");
    EXPECT_EQ(Review(), "");
    EXPECT_EQ(Balances(), A_WON);
    EXPECT_EQ(QueryInt(DbPath(), "SELECT COUNT(*) FROM ledger WHERE kind = 'PRIZE'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, ServerRaceReportOrder,
                         ::testing::Values(Order{"before", 0}, Order{"between", 1},
                                           Order{"after", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerRaceCheats, RequestRaceHandsOutATicketForTheCallerOnly) {
    const ApiClient::Reply request =
        Api().After("request_race", a.authKey, {{"betting_amount_id", "2"}});
    const std::string ticket = request.Data().value("join_ticket", "");
    const auto read = JoinTicket::Read(ticket, RoomSecret());
    // Fatal, because read is dereferenced next.
    ASSERT_TRUE(read) << ticket;
    EXPECT_EQ(read->userId, a.userId);
    EXPECT_EQ(read->roomCode, request.Data().value("unique_room_code", ""));
    EXPECT_FALSE(JoinTicket::Read(ticket, std::string(64, '0')));
    std::string forged = ticket;
    // Picks a digit that differs from the present one, so the ticket really changes and its
    // signature no longer fits.
    forged[3] = forged[3] == '1' ? '2' : '1';  // another user id
    EXPECT_FALSE(JoinTicket::Read(forged, RoomSecret()));
}

}  // namespace
}  // namespace KorvaneServer::Testing
