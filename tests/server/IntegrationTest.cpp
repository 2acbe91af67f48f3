// The real korvane-server program: started, killed and restarted over one database.
#include "server/testing/ServerProcess.h"
#include "tests/server/ServerFixture.h"

#include <signal.h>
#include <sys/wait.h>

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace KorvaneServer::Testing {
namespace {

// Runs the server program as a child process and judges it from outside: by its exit status, its
// output, its replies and the rows it leaves in the SQLite file. Args builds the command line and
// writes the files it names, ServerProcess starts the program and returns its port or -1, and an
// ApiClient on that port plays the users. The database lives in the fixture's temporary folder, so
// a second process started within a test carries on with the data of the first. The two kill tests
// use this to look for half-finished settlements.
const std::string PROGRAM = std::string(KORVANE_BINARY_DIR) + "/korvane-server";

class ServerIntegration : public ::testing::Test {
protected:
    // Builds the arguments for one start. Each call with settings writes its own file,
    // settings-0.json, then settings-1.json, so a later start does not overwrite the file of an
    // earlier one. Empty settings leave out the config argument altogether.
    std::vector<std::string> Args(bool dev,
                                  const nlohmann::json& settings = nlohmann::json::object()) {
        std::vector<std::string> args{"--db",  DbPath(),        "--cert", folder.CertPath(),
                                      "--key", folder.KeyPath()};
        if (withRoomSecret) {
            const std::string secret = folder.Path() + "/rooms.secret";
            // The stream is a temporary that closes at the end of the statement, so the file is
            // complete before the program opens it. The content is the same for each call, so a
            // restarted server gets the same secret.
            std::ofstream(secret) << std::string(48, 'r') << "\n";
            args.insert(args.end(), {"--room-secret", secret});
        }
        if (dev) args.push_back("--dev");
        if (!settings.empty()) {
            const std::string path =
                folder.Path() + "/settings-" + std::to_string(configs++) + ".json";
            std::ofstream(path) << settings.dump();
            args.insert(args.end(), {"--config", path});
        }
        return args;
    }
    std::string DbPath() const { return folder.Path() + "/server.db"; }
    ApiClient Client(int port) { return ApiClient(port, folder.CertPath()); }

    TempFolder folder;
    int configs = 0;
    // Read by Args at the time of the call, so a test has to change it before building the
    // arguments.
    bool withRoomSecret = true;
};

TEST_F(ServerIntegration, AccountRoadKeepsCodesAndKeysOutOfTheLog) {
    ServerProcess server;
    const int port = server.Start(PROGRAM, Args(true));
    ASSERT_GT(port, 0) << server.Output();
    auto api = std::make_unique<ApiClient>(port, folder.CertPath());
    const ApiClient::Player player = api->SignUp("9876543210", "asha");
    ASSERT_EQ(player.authKey.size(), 64u);
    // The code is kept so that the log can be searched for it after the server has stopped.
    const std::string otp = api->OutboxCode("9876543210");
    ASSERT_EQ(api->After("auto_login", player.authKey, {{"app_version", "0.1.0"}}).Status(), 1);
    ASSERT_EQ(api->After("logout", player.authKey).Status(), 1);
    // The key that gave status 1 two calls earlier must be dead as soon as logout has answered.
    EXPECT_EQ(api->After("auto_login", player.authKey).Status(), 3);
    api.reset();  // an open keep-alive connection would hold the shutdown up
    const int status = server.Kill(SIGTERM);
    // The wait status is taken apart by the macros: SIGTERM must lead to a normal exit with code
    // 0, not to death by the signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string log = server.Output();
    // Shows that output was captured at all; on an empty log the two searches for absent text
    // would pass without meaning anything.
    EXPECT_NE(log.find("listening on"), std::string::npos);
    EXPECT_EQ(log.find(player.authKey), std::string::npos);
    EXPECT_EQ(log.find(otp), std::string::npos) << log;
}

TEST_F(ServerIntegration, WithoutDevTheDevelopmentEndpointsDoNotExist) {
    ServerProcess refused;
    // Without --dev the program refuses to start until its secrets are given. Each of the three
    // failing starts supplies what the one before lacked, and the output must name the setting
    // that is still missing.
    EXPECT_EQ(refused.Start(PROGRAM, Args(false)), -1);
    EXPECT_NE(refused.Output().find("applicationKey"), std::string::npos) << refused.Output();

    const nlohmann::json secrets{{"applicationKey", "K"}, {"gatewaySecret", "S"}};
    ServerProcess withoutHashKeys;
    EXPECT_EQ(withoutHashKeys.Start(PROGRAM, Args(false, secrets)), -1);
    EXPECT_NE(withoutHashKeys.Output().find("acceptedHashKeys"), std::string::npos)
        << withoutHashKeys.Output();

    nlohmann::json settings = secrets;
    settings["acceptedHashKeys"] = {"AB:CD"};
    withRoomSecret = false;
    ServerProcess withoutRoomSecret;
    EXPECT_EQ(withoutRoomSecret.Start(PROGRAM, Args(false, settings)), -1);
    EXPECT_NE(withoutRoomSecret.Output().find("roomServiceSecret"), std::string::npos)
        << withoutRoomSecret.Output();
    withRoomSecret = true;
    ServerProcess server;
    const int port = server.Start(PROGRAM, Args(false, settings));
    ASSERT_GT(port, 0) << server.Output();
    ApiClient api = Client(port);
    // These routes give out login codes, complete payments and move the clock, so without --dev
    // they have to be absent, with the same 404 as an unknown path.
    EXPECT_EQ(api.Get("/dev/outbox?to=9876543210").http, 404);
    EXPECT_EQ(
        api.Post("/gateway/checkout", {{"order_id", "x"}, {"token", "y"}, {"outcome", "SUCCESS"}})
            .http,
        404);
    EXPECT_EQ(api.Post("/dev/clock/advance", {{"seconds", "60"}}).http, 404);
    // An ordinary sign-up still works, so the 404 replies do not come from a server that answers
    // nothing.
    EXPECT_EQ(api.Before("signup", {{"fullname", "A"},
                                    {"player_name", "a"},
                                    {"email", "a@bc.in"},
                                    {"phone", "9876543210"}})
                  .Status(),
              1);
}

TEST_F(ServerIntegration, ServesTheContentFolderAndNothingBeyondIt) {
    const std::string content = folder.Path() + "/content";
    std::filesystem::create_directories(content + "/packs");
    std::ofstream(content + "/packs/catalog.json") << R"({"packs": []})";
    std::vector<std::string> args = Args(true);
    args.insert(args.end(), {"--content", content});
    ServerProcess server;
    const int port = server.Start(PROGRAM, args);
    ASSERT_GT(port, 0) << server.Output();
    httplib::SSLClient raw("127.0.0.1", port);
    raw.set_ca_cert_path(folder.CertPath().c_str());
    raw.enable_server_certificate_verification(true);
    const auto catalog = raw.Get("/content/packs/catalog.json");
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->status, 200);
    EXPECT_EQ(catalog->body, R"({"packs": []})");
    // The database lies one level above the content folder, so a path with two dots would reach
    // it. %2e is an encoded dot: the second spelling gets past a check made before decoding. The
    // third path is simply missing.
    for (const char* escape :
         {"/content/../server.db", "/content/%2e%2e/server.db", "/content/missing"}) {
        const auto reply = raw.Get(escape);
        ASSERT_TRUE(reply) << escape;
        EXPECT_GE(reply->status, 400) << escape;
        // A SQLite file begins with the text "SQLite format 3", so this word in a body would mean
        // that the database was sent.
        EXPECT_EQ(reply->body.find("SQLite"), std::string::npos) << escape;
    }
}

TEST_F(ServerIntegration, KilledDuringSettlementLeavesTheLedgerConsistent) {
    // The players and the room code outlive the first server, because the restarted one is asked
    // about the same race with the same keys.
    ApiClient::Player a, b;
    std::string room;
    {
        ServerProcess server;
        // With this setting the program kills itself while settling a race. Only this start gets
        // it, so the restart below can finish the settlement.
        const int port = server.Start(PROGRAM, Args(true, {{"crashDuringSettlement", true}}));
        ASSERT_GT(port, 0) << server.Output();
        ApiClient api = Client(port);
        a = api.SignUp("9000000001", "alpha");
        b = api.SignUp("9000000002", "beta");
        api.Deposit(a, "100");
        api.Deposit(b, "100");
        room = api.After("request_race", a.authKey, {{"betting_amount_id", "2"}})
                   .Data()
                   .value("unique_room_code", "");
        const ApiClient::Form race{{"room_code", room},        {"race_type", "Public"},
                                   {"betting_amount_id", "2"}, {"mode", "TargetSet"},
                                   {"track", "City"},          {"vehicle_type", "Car"},
                                   {"vehicle_model", "Sedan"}};
        ASSERT_EQ(api.After("create_race_record", a.authKey, race).Status(), 1);
        ASSERT_EQ(api.After("create_race_record", b.authKey, race).Status(), 1);
        ASSERT_EQ(api.After("start_race", a.authKey, {{"room_code", room}}).Status(), 1);
        // Open until the winner's claim agrees (status 0 says so).
        ASSERT_EQ(api.After("end_race", b.authKey, {{"room_code", room}, {"winning_status", "N"}})
                      .Status(),
                  0);
        // The second report settles the race, and the server dies halfway through.
        EXPECT_EQ(
            api.After("end_race", a.authKey, {{"room_code", room}, {"winning_status", "Y"}}).http,
            0);
        // The test sends no signal here: Wait collects a process that ended by itself. The http
        // value of 0 just before stands for a request that got no reply.
        const int status = server.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
    // The file is read before the restart, so these checks see what the crash itself left behind.
    // The settlement must have written nothing: no prize, the race still waiting in REPORTING, and
    // balances equal to their ledgers.
    EXPECT_TRUE(ReadLedger(DbPath(), a.userId).Consistent());
    EXPECT_TRUE(ReadLedger(DbPath(), b.userId).Consistent());
    EXPECT_EQ(QueryInt(DbPath(), "SELECT COUNT(*) FROM ledger WHERE kind = 'PRIZE'"), 0);
    EXPECT_EQ(QueryText(DbPath(), "SELECT state FROM races"), "REPORTING");

    ServerProcess restarted;
    const int port = restarted.Start(PROGRAM, Args(true));
    ASSERT_GT(port, 0) << restarted.Output();
    auto api = std::make_unique<ApiClient>(port, folder.CertPath());
    // The winner repeats the report that got no answer. The loser's N was stored before the crash,
    // so this one call settles the race: two entries of 10 rupees went in and 18 are paid out.
    const ApiClient::Reply settled =
        api->After("end_race", a.authKey, {{"room_code", room}, {"winning_status", "Y"}});
    EXPECT_EQ(settled.Status(), 1);
    EXPECT_EQ(settled.Data().value("winning_amount", -1), 18);
    EXPECT_EQ(
        api->After("end_race", b.authKey, {{"room_code", room}, {"winning_status", "N"}}).Status(),
        1);
    // Both players have now reported again after the crash, and the loser did so on a settled
    // race. Neither repeat may add a second prize.
    EXPECT_EQ(QueryInt(DbPath(), "SELECT COUNT(*) FROM ledger WHERE kind = 'PRIZE'"), 1);
    EXPECT_TRUE(ReadLedger(DbPath(), a.userId).Consistent());
    api.reset();
    EXPECT_EQ(restarted.Kill(SIGTERM), 0);
}

TEST_F(ServerIntegration, KilledUnderConcurrentSettlementsLeavesEveryLedgerConsistent) {
    // Four pairs make eight players, and each pair has its own thread. No two threads touch the
    // same balances, yet they all settle races in the one database at the same time.
    constexpr int PAIRS = 4;
    constexpr int RACES = 6;
    // Filled completely before the threads start and only read by them, so it needs no lock.
    std::vector<ApiClient::Player> players;
    ServerProcess server;
    const int port = server.Start(PROGRAM, Args(true));
    ASSERT_GT(port, 0) << server.Output();
    {
        ApiClient api = Client(port);
        for (int i = 0; i < PAIRS * 2; ++i) {
            players.push_back(
                api.SignUp(std::to_string(9100000000LL + i), "p" + std::to_string(i)));
            api.Deposit(players.back(), "100");
        }
    }
    std::vector<std::thread> threads;
    for (int pair = 0; pair < PAIRS; ++pair) {
        // The pair number is copied because the loop changes it while the thread runs. The other
        // variables are used by reference and must live until the threads are joined.
        threads.emplace_back([&, pair] {
            ApiClient api = Client(port);
            const ApiClient::Player& a = players[pair * 2];
            const ApiClient::Player& b = players[pair * 2 + 1];
            for (int i = 0; i < RACES; ++i) {
                const ApiClient::Reply request =
                    api.After("request_race", a.authKey, {{"betting_amount_id", "2"}});
                if (request.Status() != 1) return;  // the server is gone
                const std::string room = request.Data().value("unique_room_code", "");
                const ApiClient::Form race{{"room_code", room},        {"race_type", "Public"},
                                           {"betting_amount_id", "2"}, {"mode", "TargetSet"},
                                           {"track", "City"},          {"vehicle_type", "Car"},
                                           {"vehicle_model", "Sedan"}};
                // These replies go unchecked, since the server may die between any two calls. The
                // thread stops at the next refused room request or at a final report without a
                // reply.
                api.After("create_race_record", a.authKey, race);
                api.After("create_race_record", b.authKey, race);
                api.After("start_race", a.authKey, {{"room_code", room}});
                // The loser concedes first, so the winner's claim settles at once.
                api.After("end_race", b.authKey, {{"room_code", room}, {"winning_status", "N"}});
                if (api.After("end_race", a.authKey, {{"room_code", room}, {"winning_status", "Y"}})
                        .http == 0)
                    return;
            }
        });
    }
    // Kill once the first prizes are paid, while the others are still racing.
    while (QueryInt(DbPath(), "SELECT COUNT(*) FROM ledger WHERE kind = 'PRIZE'") < PAIRS)
        std::this_thread::yield();
    // At this point at least 4 of the 24 possible prizes (4 pairs times 6 races) are paid. SIGKILL
    // cannot be handled, so the program has no chance to finish a settlement.
    const int status = server.Kill(SIGKILL);
    // Joining comes before the ASSERT below, which can leave the test early: destroying a thread
    // that is still joinable ends the whole test program.
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    for (const ApiClient::Player& player : players) {
        EXPECT_TRUE(ReadLedger(DbPath(), player.userId).Consistent()) << player.userId;
    }
    // Counts completed races without exactly one prize row, matched by a reference such as race:5
    // for id 5. This finds a race closed without payment as well as one paid twice.
    EXPECT_EQ(QueryInt(DbPath(),
                       "SELECT COUNT(*) FROM races r WHERE r.state = 'COMPLETED' AND "
                       "(SELECT COUNT(*) FROM ledger l WHERE l.kind = 'PRIZE' AND l.ref = 'race:' "
                       "|| r.id) <> 1"),
              0);
}

}  // namespace
}  // namespace KorvaneServer::Testing
