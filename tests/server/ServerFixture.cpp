/*
 * Runs each test against a real server inside the test process, with its database, certificate and
 * secret in a temporary folder. SetUp and Restart both go through StartServer, which writes the
 * option files, starts the server and then connects a client to the port it was given. The helpers
 * act through that client as a game would, except for the ledger check, which reads the database
 * directly. The folder outlives the server, so a restart finds the same players and races.
 */
#include "tests/server/ServerFixture.h"

#include "server/core/Crypto.h"
#include "server/races/RoomReportService.h"
#include "server/testing/TestCertificate.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace KorvaneServer::Testing {
namespace {

// Rounds instead of cutting, because 0.29 * 100 is slightly below 29 as a double and would be cut
// to 28.
std::int64_t Paise(const nlohmann::json& rupees) {
    return static_cast<std::int64_t>(std::llround(rupees.get<double>() * 100.0));
}

}  // namespace

// The folder comes first, since StartServer takes every path from it.
void ServerFixture::SetUp() {
    spdlog::set_level(spdlog::level::warn);
    folder = std::make_unique<TempFolder>();
    StartServer();
}

// Releases in reverse order of creation: the server must be gone before the folder that holds its
// open database.
void ServerFixture::TearDown() {
    api.reset();
    server.reset();
    folder.reset();
}

void ServerFixture::StartServer() {
    ServerOptions options;
    options.dev = true;
    // Port 0 lets the system pick a free port; Start() returns the real one.
    options.port = 0;
    options.dbPath = DbPath();
    options.certPath = folder->CertPath();
    options.keyPath = folder->KeyPath();
    options.roomSecretPath = folder->Path() + "/rooms.secret";
    options.roomSecretRequired = true;
    // Written only once, so a restarted server keeps the same room secret.
    if (!std::filesystem::exists(options.roomSecretPath)) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the server reads it.
        std::ofstream(options.roomSecretPath) << Crypto::RandomHex(32) << "\n";
    }
    if (!settings.empty()) {
        options.configPath = folder->Path() + "/settings.json";
        std::ofstream(options.configPath) << settings.dump();
    }
    server = std::make_unique<Server>(options);
    port = server->Start();
    api = NewClient();
}

// The old server goes before the new one opens the same database. Settings build up over several
// restarts: the patch overwrites matching keys, and a null value removes one.
void ServerFixture::Restart(const nlohmann::json& extraSettings) {
    api.reset();
    server.reset();
    settings.merge_patch(extraSettings);
    StartServer();
}

std::unique_ptr<ApiClient> ServerFixture::NewClient() const {
    return std::make_unique<ApiClient>(port, folder->CertPath());
}

// The counter is not reset by Restart, so numbers stay unique in the kept database. The first
// player gets 9000000000 and "racer0".
ApiClient::Player ServerFixture::NewPlayer(const std::string& referralCode) {
    const int n = nextPhone++;
    return Api().SignUp(std::to_string(9000000000LL + n), "racer" + std::to_string(n),
                        referralCode);
}

// Uses a development route, which is why StartServer sets `dev`. A failed ASSERT leaves only this
// method; the calling test goes on.
void ServerFixture::Advance(std::int64_t seconds) {
    const ApiClient::Reply reply =
        Api().Post("/dev/clock/advance", {{"seconds", std::to_string(seconds)}});
    ASSERT_EQ(reply.Status(), 1) << reply.body.dump();
}

void ServerFixture::ExpectLedgerConsistent(const ApiClient::Player& player) {
    const LedgerTotals totals = ReadLedger(DbPath(), player.userId);
    EXPECT_TRUE(totals.Consistent())
        << "user " << player.userId << ": ledger " << totals.ledgerDeposit << "/"
        << totals.ledgerWinning << "/" << totals.ledgerBonus << " balances " << totals.deposit
        << "/" << totals.winning << "/" << totals.bonus;
}

std::int64_t ServerFixture::UsablePaise(const ApiClient::Player& player) {
    const ApiClient::Reply reply = Api().After("get_current_balance", player.authKey);
    return Paise(reply.Data().at("usable_balance"));
}

std::int64_t ServerFixture::WinningPaise(const ApiClient::Player& player) {
    const ApiClient::Reply reply = Api().After("get_current_balance", player.authKey);
    return Paise(reply.Data().at("winning_balance"));
}

// Player a requests the room and b joins with the same code. The checks are EXPECT because ASSERT
// cannot be used in a method that returns a value.
std::string ServerFixture::PlayRace(const ApiClient::Player& a, const ApiClient::Player& b,
                                    int bettingId, const std::string& reportA,
                                    const std::string& reportB) {
    const std::string id = std::to_string(bettingId);
    const ApiClient::Reply request =
        Api().After("request_race", a.authKey, {{"betting_amount_id", id}});
    EXPECT_EQ(request.Status(), 1) << request.body.dump();
    const std::string room = request.Data().value("unique_room_code", "");
    const ApiClient::Form race{{"room_code", room},       {"race_type", "Public"},
                               {"betting_amount_id", id}, {"mode", "TargetSet"},
                               {"track", "City"},         {"vehicle_type", "Car"},
                               {"vehicle_model", "Sedan"}};
    EXPECT_EQ(Api().After("create_race_record", a.authKey, race).Status(), 1);
    EXPECT_EQ(Api().After("create_race_record", b.authKey, race).Status(), 1);
    EXPECT_EQ(Api().After("start_race", a.authKey, {{"room_code", room}}).Status(), 1);
    // Past the fastest possible finish of every seeded entry (40 blocks: 131 s).
    if (!reportA.empty() || !reportB.empty()) Advance(140);
    // a's report is always sent first. The replies are dropped, so callers judge the outcome by
    // state and balances.
    if (!reportA.empty()) {
        Api().After("end_race", a.authKey, {{"room_code", room}, {"winning_status", reportA}});
    }
    if (!reportB.empty()) {
        Api().After("end_race", b.authKey, {{"room_code", room}, {"winning_status", reportB}});
    }
    return room;
}

// Player ids are written as strings, and a winner of 0 becomes JSON null.
nlohmann::json ServerFixture::RoomReport(const std::string& roomCode, std::int64_t playerA,
                                         std::int64_t playerB, std::int64_t winner,
                                         const std::string& decidedBy) {
    const std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
    return {{"roomCode", roomCode},
            {"roomId", "room-" + roomCode},
            {"players", {std::to_string(playerA), std::to_string(playerB)}},
            {"winner", winner > 0 ? nlohmann::json(std::to_string(winner)) : nlohmann::json()},
            {"decidedBy", decidedBy},
            {"left", nlohmann::json::array()},
            {"decidedAt", nowMs},
            {"sentAt", nowMs}};
}

ApiClient::Reply ServerFixture::PostRoomReport(const nlohmann::json& report,
                                               const std::string& secret) {
    // Serialised once, so that the text signed is byte for byte the text sent. Passing another
    // secret gives a signature that does not match the server's.
    const std::string text = report.dump();
    const std::string key = secret.empty() ? RoomSecret() : secret;
    return Api().Post("/rooms/report",
                      {{"report", text}, {"signature", RoomReportService::Sign(key, text)}});
}

}  // namespace KorvaneServer::Testing
