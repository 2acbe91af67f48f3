// A race's money with the real room service as the witness and the reference server as the
// judge: seats only with the game server's join tickets, the room's verdict reported, signed,
// and settled once, also when the room service is killed with the report undelivered.
#include "network/RoomVerdict.h"
#include "platform/rooms/ColyseusBackend.h"
#include "platform/rooms/ColyseusWorld.h"
#include "platform/rooms/RoomServiceProcess.h"
#include "platform/rooms/RoomWatch.h"
#include "server/Server.h"
#include "server/races/RoomReportService.h"
#include "server/testing/ApiClient.h"
#include "server/testing/TestCertificate.h"
#include "tests/server/LedgerTotals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Korvane::Tests {
namespace {

using KorvaneServer::Testing::ApiClient;
using platform::test::PumpRealtime;
using platform::test::RoomServiceProcess;

constexpr double WAIT = 10;  ///< s, the longest any single condition may take

// Runs a game server, a room service and real room clients for one test, all working in that
// test's own directory. The directory outlives a restart of either service, so the database and
// the undelivered reports are found again by the next process.
class FairMoneyIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        spdlog::set_level(spdlog::level::warn);
        // The process id keeps parallel test processes apart and the counter keeps the tests of
        // one process apart; remove_all then clears what an earlier process with the same id may
        // have left.
        dir = std::filesystem::temp_directory_path() /
              ("korvane-fairmoney-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        certificate = KorvaneServer::Testing::TestCertificate::Create(dir.string());
        // The order matters: both services use the certificate, and StartRooms passes on the port
        // that StartGameServer has just set.
        StartGameServer();
        StartRooms();
        // A skip here leaves out the test body, but TearDown still runs, which is why it checks
        // rooms before stopping it.
        if (!rooms) GTEST_SKIP() << "the room service did not start (node, npm ci in rooms/)";
        a = api->SignUp("9300000001", "asha");
        b = api->SignUp("9300000002", "binu");
        api->Deposit(a, "100");
        api->Deposit(b, "100");
    }
    void TearDown() override {
        clients.clear();
        if (rooms) rooms->Stop();
        api.reset();
        server.reset();
        std::filesystem::remove_all(dir);
    }

    // Also used for a restart within a test: the database and the secret path stay the same, while
    // port 0 asks for a free port, so the number can differ from the one before.
    void StartGameServer() {
        KorvaneServer::ServerOptions options;
        options.dev = true;
        options.port = 0;
        options.dbPath = (dir / "server.db").string();
        options.certPath = certificate.certPath;
        options.keyPath = certificate.keyPath;
        options.roomSecretPath = (RoomServiceProcess::WorkDir() / "rooms.secret").string();
        options.roomSecretRequired = true;
        server = std::make_unique<KorvaneServer::Server>(options);
        port = server->Start();
        server->GetClock().Advance(clockOffset);  // the clock lives in the process
        api = std::make_unique<ApiClient>(port, certificate.certPath);
    }
    void StopGameServer() {
        api.reset();
        server.reset();
    }
    // Reads the current port, so after a restart of the game server it must be called again for
    // the rooms to reach it. The result is null when the service did not start.
    void StartRooms() {
        rooms = RoomServiceProcess::Start(
            0, {"--game-server", "https://127.0.0.1:" + std::to_string(port), "--game-server-ca",
                certificate.certPath, "--report-dir", (dir / "reports").string()});
    }
    // The sum is kept beside the server because a new server starts without the shift: after
    // Advance(140) a restarted one is moved by 140 again in StartGameServer, and the race is as
    // old as before.
    void Advance(std::int64_t seconds) {
        clockOffset += seconds;
        server->GetClock().Advance(seconds);
    }

    // The returned reference stays valid while the vector grows, since the vector holds pointers,
    // and ends with clients.clear(). The ticket has to be given here, before any create or join is
    // sent.
    platform::RoomClient& NewClient(const std::string& ticket) {
        platform::ColyseusBackend::Settings settings;
        settings.port = rooms->Port();
        auto client = std::make_unique<platform::RoomClient>(
            engine, std::make_unique<platform::ColyseusBackend>(settings));
        client->appVersion = "fair-" + std::to_string(::getpid()) + "-" + std::to_string(runs);
        client->joinTicket = ticket;
        client->Connect();
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_TRUE(Until([&] { return client->IsConnectedAndReady(); }));
        clients.push_back(std::move(client));
        return *clients.back();
    }
    bool Until(const std::function<bool()>& done) { return PumpRealtime(engine, done, WAIT); }

    /// What request_race hands out: the room code and the join ticket.
    std::pair<std::string, std::string> RequestRace(const ApiClient::Player& player) {
        const ApiClient::Reply reply =
            api->After("request_race", player.authKey, {{"betting_amount_id", "2"}});
        // A missing field becomes an empty string, so a refused request shows up as an empty
        // ticket.
        return {reply.Data().value("unique_room_code", ""), reply.Data().value("join_ticket", "")};
    }

    /// a creates the room with his ticket, b joins with his; both recorded and (unless told
    /// otherwise) started.
    void SeatBothAndStart(int maxPlayers = 2, bool start = true) {
        const auto [code, ticketA] = RequestRace(a);
        room = code;
        const auto [unused, ticketB] = RequestRace(b);
        ASSERT_FALSE(ticketA.empty());
        master = &NewClient(ticketA);
        platform::RoomOptions options;
        options.maxPlayers = maxPlayers;
        options.playerTtl = 5000;
        // True only says that the request went out; a refusal arrives later as a join failure.
        // That is why each create and join is followed by a wait for InRoom.
        ASSERT_TRUE(master->CreateRoom(std::nullopt, options));
        ASSERT_TRUE(Until([&] { return master->InRoom(); }));
        // Ties the room to the game server's race: the verdict carries this code, and the tests
        // compare it with the one handed out to a.
        master->SetRoomProperties({{"urcod", room}});
        roomName = master->CurrentRoom()->name;
        joiner = &NewClient(ticketB);
        ASSERT_TRUE(joiner->JoinRoom(roomName));
        ASSERT_TRUE(Until([&] { return joiner->InRoom(); }));
        const ApiClient::Form race{{"room_code", room},        {"race_type", "Public"},
                                   {"betting_amount_id", "2"}, {"mode", "TargetSet"},
                                   {"track", "City"},          {"vehicle_type", "Car"},
                                   {"vehicle_model", "Sedan"}};
        ASSERT_EQ(api->After("create_race_record", a.authKey, race).Status(), 1);
        ASSERT_EQ(api->After("create_race_record", b.authKey, race).Status(), 1);
        // Without the start the race is recorded and both stakes are already taken, but no result
        // can be claimed yet.
        if (!start) return;
        ASSERT_EQ(api->After("start_race", a.authKey, {{"room_code", room}}).Status(), 1);
        Advance(140);  // past the fastest possible finish
    }
    // Signs exactly the text it sends. The secret is a parameter so that a test can sign with the
    // room service's own or with a wrong one.
    ApiClient::Reply PostReport(const std::string& text, const std::string& secret) {
        return api->Post("/rooms/report",
                         {{"report", text},
                          {"signature", KorvaneServer::RoomReportService::Sign(secret, text)}});
    }
    // Asks the game server, not the room, so it shows when a verdict has been delivered and
    // settled. It can be polled inside Until.
    std::string TimerStatus(const ApiClient::Player& player) {
        return api->After("update_race_timer", player.authKey, {{"room_code", room}})
            .Data()
            .value("status", "");
    }
    ApiClient::Reply End(const ApiClient::Player& player, const char* won) {
        return api->After("end_race", player.authKey,
                          {{"room_code", room}, {"winning_status", won}});
    }
    std::string Db() const { return (dir / "server.db").string(); }
    // Amounts are in paise: a deposit of 100 gives 10000, the stake of 10 leaves 9000, and the
    // prize of 18 makes it 10800. The three balances are summed, so how an amount is split among
    // them is not checked.
    void ExpectLedgers(std::int64_t usableA, std::int64_t usableB) {
        for (const ApiClient::Player* p : {&a, &b})
            EXPECT_TRUE(KorvaneServer::Testing::ReadLedger(Db(), p->userId).Consistent());
        auto usable = [&](const ApiClient::Player& p) {
            return KorvaneServer::Testing::QueryInt(
                Db(), "SELECT deposit_paise + winning_paise + bonus_paise FROM users WHERE id = " +
                          std::to_string(p.userId));
        };
        EXPECT_EQ(usable(a), usableA);
        EXPECT_EQ(usable(b), usableB);
    }

    // Static because googletest builds a new fixture object for every test.
    static inline int runs = 0;
    std::filesystem::path dir;
    KorvaneServer::Testing::TestCertificate certificate;
    std::unique_ptr<KorvaneServer::Server> server;
    std::unique_ptr<ApiClient> api;
    int port = 0;
    std::int64_t clockOffset = 0;
    std::unique_ptr<RoomServiceProcess> rooms;
    // Declared before the clients, which are built on it, so that it is destroyed after them.
    platform::Engine engine;
    std::vector<std::unique_ptr<platform::RoomClient>> clients;
    ApiClient::Player a, b;
    std::string room, roomName;
    // Not owned: this and joiner point into clients and must not be used after clients.clear().
    platform::RoomClient* master = nullptr;
    platform::RoomClient* joiner = nullptr;
};

TEST_F(FairMoneyIntegration, WithoutTheGameServersTicketNoRoomAndNoSeat) {
    SeatBothAndStart(3);  // a free seat: only the ticket stands in the way
    const ApiClient::Player c = api->SignUp("9300000003", "chandu");
    const auto [codeC, ticketC] = RequestRace(c);
    // A real ticket with its last four characters replaced, so its length and everything before
    // them stay as issued.
    const std::string forged = ticketC.substr(0, ticketC.size() - 4) + "0000";
    const std::string expired = RoomServiceProcess::Ticket(c.userId, codeC, -1);
    std::string seatedOnes;  // a's own ticket, as a third client that copied it would send
    seatedOnes = master->joinTicket;
    // Each ticket gets a fresh client with its own watch, so the first failure recorded belongs to
    // that ticket.
    for (const std::string& ticket : {std::string(), forged, expired, seatedOnes}) {
        platform::RoomClient& third = NewClient(ticket);
        platform::test::RoomWatch watch(third);
        ASSERT_TRUE(third.JoinRoom(roomName));
        ASSERT_TRUE(Until([&] { return !watch.joinFailures.empty(); })) << ticket;
        EXPECT_EQ(watch.joinFailures.front(), 4215) << ticket;
        EXPECT_FALSE(third.InRoom());
        // Creating a room needs a ticket as well. The same watch has already recorded the refused
        // join, so this refusal is its second entry.
        if (ticket.empty()) {
            ASSERT_TRUE(third.CreateRoom(std::nullopt, {}));
            ASSERT_TRUE(Until([&] { return watch.joinFailures.size() == 2; }));
            EXPECT_EQ(watch.joinFailures.back(), 4215);
        }
    }
    EXPECT_EQ(joiner->CurrentRoom()->PlayerCount(), 2);
    ExpectLedgers(9000, 9000);
}

TEST_F(FairMoneyIntegration, TheRoomsVerdictPaysTheWinnerAndBeatsTheLosersClaim) {
    SeatBothAndStart();
    // The master names the winner by actor number; the room turns it into the user id that the
    // verdict carries.
    ASSERT_TRUE(
        master->SetRoomProperties({{"rcw", static_cast<int32_t>(master->LocalActorNumber())}}));
    // Both hear the room's verdict, each when its own copy of the room has it.
    ASSERT_TRUE(Until([&] {
        return RoomVerdict::Read(joiner->CurrentRoom()).has_value() &&
               RoomVerdict::Read(master->CurrentRoom()).has_value();
    }));
    const RoomVerdict seen = *RoomVerdict::Read(joiner->CurrentRoom());
    EXPECT_EQ(seen.winnerUserId, std::to_string(a.userId));
    EXPECT_EQ(seen.code, room);
    EXPECT_EQ(RoomVerdict::Read(master->CurrentRoom())->text, seen.text);
    // Nobody has called end_race so far, so the payment checked next can only come from the room's
    // report.
    ASSERT_TRUE(Until([&] { return TimerStatus(b) == "COMPLETED"; }));
    ExpectLedgers(9000 + 1800, 9000);
    const ApiClient::Reply claim = End(b, "Y");  // the loser claims the win
    // The default of -1 makes a missing field fail instead of passing for a prize of 0.
    EXPECT_EQ(claim.Data().value("winning_amount", -1), 0);
    // The winner's own claim is answered with the prize in rupees, 18 for the 1800 paise already
    // booked; the unchanged ledgers show that it is not paid a second time.
    EXPECT_EQ(End(a, "Y").Data().value("winning_amount", -1), 18);
    ExpectLedgers(9000 + 1800, 9000);
    EXPECT_NE(KorvaneServer::Testing::QueryText(Db(), "SELECT review FROM races"), "");
}

TEST_F(FairMoneyIntegration, AReportTheKilledRoomServiceHadNotDeliveredIsSentAfterItsRestart) {
    SeatBothAndStart();
    StopGameServer();  // the report cannot be delivered now
    ASSERT_TRUE(
        master->SetRoomProperties({{"rcw", static_cast<int32_t>(joiner->LocalActorNumber())}}));
    ASSERT_TRUE(Until([&] { return RoomVerdict::Read(master->CurrentRoom()).has_value(); }));
    // The kill must wait until the report is on disk, or there would be nothing for the next
    // process to send.
    ASSERT_TRUE(Until([&] { return !std::filesystem::is_empty(dir / "reports"); }));
    ::kill(rooms->Pid(), SIGKILL);  // in the middle of the race, the report still undelivered
    rooms->Stop();
    rooms.reset();
    clients.clear();
    StartGameServer();
    // The restarted server knows the race from its database but has no verdict, so the later
    // COMPLETED must come from the report sent again.
    EXPECT_EQ(TimerStatus(b), "RUNNING");
    StartRooms();
    ASSERT_TRUE(rooms);
    ASSERT_TRUE(Until([&] { return TimerStatus(b) == "COMPLETED"; }));
    EXPECT_EQ(End(b, "Y").Data().value("winning_amount", -1), 18);
    EXPECT_EQ(End(a, "N").Data().value("winning_amount", -1), 0);
    ExpectLedgers(9000, 9000 + 1800);
    EXPECT_EQ(
        KorvaneServer::Testing::QueryInt(Db(), "SELECT COUNT(*) FROM ledger WHERE kind = 'PRIZE'"),
        1);
    // Polled, because the file may go a moment after the server has settled the race.
    EXPECT_TRUE(Until([&] { return std::filesystem::is_empty(dir / "reports"); }));
}

TEST_F(FairMoneyIntegration, EarlySilentReplayedAndForgedReportsChangeNothing) {
    SeatBothAndStart(2, false);
    // A claim before the start is refused; the room's leave verdict waits for the start.
    const ApiClient::Reply early = End(a, "Y");
    EXPECT_EQ(early.Status(), 0);
    EXPECT_EQ(early.Message(), "The race has not started, nothing to report");
    ExpectLedgers(9000, 9000);
    ASSERT_TRUE(joiner->LeaveRoom());  // b walks out before the race
    ASSERT_TRUE(Until([&] { return RoomVerdict::Read(master->CurrentRoom()).has_value(); }));
    EXPECT_EQ(RoomVerdict::Read(master->CurrentRoom())->decidedBy, "left");
    const std::string storedReport = "SELECT report FROM room_reports";
    // The report is stored although the race has not started, yet the ledgers stay at 9000 each
    // until start_race.
    ASSERT_TRUE(
        Until([&] { return !KorvaneServer::Testing::QueryText(Db(), storedReport).empty(); }));
    ExpectLedgers(9000, 9000);
    ASSERT_EQ(api->After("start_race", a.authKey, {{"room_code", room}}).Status(), 1);
    // b stays silent: the room's verdict decided at the start.
    EXPECT_EQ(TimerStatus(a), "COMPLETED");
    ExpectLedgers(9000 + 1800, 9000);

    // The room's own report sent again, and one with another winner signed without the secret.
    const std::string text = KorvaneServer::Testing::QueryText(Db(), storedReport);
    // The stored text is sent unchanged under the right secret, so it is turned down as a
    // duplicate and not for its signature.
    const ApiClient::Reply replay = PostReport(text, RoomServiceProcess::Secret());
    EXPECT_EQ(replay.Message(), "Room report already recorded");
    nlohmann::json forged = nlohmann::json::parse(text);
    forged["winner"] = std::to_string(b.userId);
    EXPECT_EQ(PostReport(forged.dump(), std::string(64, 'x')).Status(), 0);
    ExpectLedgers(9000 + 1800, 9000);
    EXPECT_EQ(
        KorvaneServer::Testing::QueryInt(Db(), "SELECT COUNT(*) FROM ledger WHERE kind = 'PRIZE'"),
        1);
}

}  // namespace
}  // namespace Korvane::Tests
