// Requests per second and latency of korvane-server under load: 32 keep-alive HTTPS connections,
// each a signed-in player, sending auto_login for a fixed time, then end_race reports for races
// prepared beforehand (two connections report each race, one "Y" and one "N"). With --idle=N,
// N TCP connections that never start TLS stay open during the runs, and the time a new client
// takes to get its first reply beside them is printed.
#include "server/testing/ApiClient.h"
#include "server/testing/ServerProcess.h"
#include "server/testing/TestCertificate.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using KorvaneServer::Testing::ApiClient;
using Clock = std::chrono::steady_clock;

struct Options {
    // Must be even and at least 2, because connections c and c + 1 form a pair that shares the
    // list rooms[c / 2].
    int connections = 32;
    double seconds = 3.0;  ///< length of the auto-login run
    // Also sets how much each player deposits. With the defaults, 16 pairs × 150 make 2400 races
    // and, at two reports each, 4800 end_race requests.
    int racesPerPair = 150;
    int idle = 0;  ///< TCP connections that never start TLS, open during the runs
};

struct Result {
    std::size_t requests = 0;
    std::size_t failures = 0;
    double seconds = 0;
    std::vector<double> latencies;  ///< milliseconds

    // Sorts the latencies in place, which is why it is not const, and rounds the rank down without
    // interpolating. For 100 values, p = 0.99 gives 0.99 × 99 = 98.01, so index 98, the second
    // largest. With no latencies the answer is 0.
    double Percentile(double p) {
        if (latencies.empty()) return 0;
        std::sort(latencies.begin(), latencies.end());
        const auto index = static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1));
        return latencies[index];
    }
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Returns the text after "name=", or null when the argument is a different option. The
        // pointer goes into argv itself, so it stays valid after the local string is gone.
        auto value = [&](const char* name) -> const char* {
            const std::string prefix = std::string(name) + "=";
            return arg.rfind(prefix, 0) == 0 ? argv[i] + prefix.size() : nullptr;
        };
        if (const char* v = value("--seconds")) options.seconds = std::atof(v);
        // Rounded down to an even number and then raised to at least 2: 7 becomes 6, while 1, or
        // text that is not a number, becomes 0 and then 2.
        if (const char* v = value("--connections"))
            options.connections = std::max(2, std::atoi(v) / 2 * 2);
        if (const char* v = value("--idle")) options.idle = std::max(0, std::atoi(v));
        if (const char* v = value("--races-per-pair"))
            options.racesPerPair = std::max(1, std::atoi(v));
        // Google Benchmark flags (scripts/bench passes --benchmark_min_time) are accepted and
        // unused.
    }
    return options;
}

// Runs `work(connection, index)` on every connection at once, each until it returns false.
template <typename Work>
Result RunLoad(std::vector<std::unique_ptr<ApiClient>>& clients, Work work) {
    const std::size_t count = clients.size();
    // Sized once before any thread starts and never resized. Thread c writes only to element c, so
    // no lock is needed, and the parts are merged after the joins.
    std::vector<Result> perThread(count);
    // One place more than there are workers, for the calling thread. Nobody starts until every
    // thread exists, so the time spent creating threads is not counted as load.
    std::barrier start(static_cast<std::ptrdiff_t>(count + 1));
    std::vector<std::thread> threads;
    for (std::size_t c = 0; c < count; ++c) {
        threads.emplace_back([&, c] {
            start.arrive_and_wait();
            for (std::size_t i = 0;; ++i) {
                const auto begin = Clock::now();
                // The work function is called from all threads at once, so whatever it shares must
                // be read-only or split by connection. A negative outcome ends this thread without
                // being timed or counted, 0 counts as a request and a failure, and a positive
                // value as a success.
                const int outcome = work(*clients[c], c, i);
                if (outcome < 0) break;
                perThread[c].latencies.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
                ++perThread[c].requests;
                if (outcome == 0) ++perThread[c].failures;
            }
        });
    }
    start.arrive_and_wait();
    const auto begin = Clock::now();
    for (std::thread& thread : threads)
        thread.join();
    Result total;
    // Runs until the slowest thread has finished, so the rate printed later covers the whole run,
    // including the tail where some connections are already done.
    total.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    for (Result& part : perThread) {
        total.requests += part.requests;
        total.failures += part.failures;
        total.latencies.insert(total.latencies.end(), part.latencies.begin(), part.latencies.end());
    }
    return total;
}

// Takes the result by value because Percentile reorders its latencies. The rate counts failed
// requests too. The column widths must match those of the header line printed in main.
void PrintRow(const char* name, int connections, Result result) {
    std::printf("%-12s %11d %9zu %8zu %8.2f %9.0f %8.2f %8.2f\n", name, connections,
                result.requests, result.failures, result.seconds,
                static_cast<double>(result.requests) / result.seconds, result.Percentile(0.50),
                result.Percentile(0.99));
}

// Both players of a race send this same form. Its betting amount is the one PrepareRaces asks for
// in request_race.
ApiClient::Form RaceForm(const std::string& room) {
    return {{"room_code", room},       {"race_type", "Public"}, {"betting_amount_id", "2"},
            {"mode", "TargetSet"},     {"track", "City"},       {"vehicle_type", "Car"},
            {"vehicle_model", "Sedan"}};
}

// One signed-in player per connection, each with money for every race prepared.
void SignUpPlayers(const Options& options, int port, const std::string& certPath,
                   std::vector<std::unique_ptr<ApiClient>>& clients,
                   std::vector<ApiClient::Player>& players) {
    for (int c = 0; c < options.connections; ++c) {
        clients.push_back(std::make_unique<ApiClient>(port, certPath));
        // Phone numbers and names are derived from the connection index, so no two players of a
        // run share either.
        players.push_back(
            clients.back()->SignUp(std::to_string(9000000000LL + c), "bench" + std::to_string(c)));
        // Counts 10 rupees for each race and pays them in deposits of at most 10000. The default
        // 150 races need one deposit of 1500; 2500 races would need 25000, paid as 10000, 10000
        // and 5000.
        for (int rupees = options.racesPerPair * 10; rupees > 0; rupees -= 10000) {
            clients.back()->Deposit(players.back(), std::to_string(std::clamp(rupees, 10, 10000)));
        }
    }
}

// Races for each pair of connections, started and waiting for their two reports.
std::vector<std::vector<std::string>> PrepareRaces(const Options& options,
                                                   std::vector<std::unique_ptr<ApiClient>>& clients,
                                                   const std::vector<ApiClient::Player>& players) {
    std::vector<std::vector<std::string>> rooms(clients.size() / 2);
    RunLoad(clients, [&](ApiClient& api, std::size_t c, std::size_t i) {
        // Only even connections prepare races; odd ones stop at once. The even one sends the
        // requests of both players over its own client, using each player's key, so no client is
        // used by two threads and each list in rooms has a single writer.
        if (c % 2 == 1 || i >= static_cast<std::size_t>(options.racesPerPair)) return -1;
        const ApiClient::Player& a = players[c];
        const ApiClient::Player& b = players[c + 1];
        const std::string room = api.After("request_race", a.authKey, {{"betting_amount_id", "2"}})
                                     .Data()
                                     .value("unique_room_code", "");
        // The order matters: the room code comes from request_race, both players then record the
        // race under it, and only after that is it started.
        api.After("create_race_record", a.authKey, RaceForm(room));
        api.After("create_race_record", b.authKey, RaceForm(room));
        api.After("start_race", a.authKey, {{"room_code", room}});
        rooms[c / 2].push_back(room);
        return 1;
    });
    return rooms;
}

// Returns only the sockets that did connect, which can be fewer than asked for, and the caller has
// to close them. Nothing is ever sent on them, so no TLS handshake begins. The pause makes 1000
// connections take at least 2 seconds.
std::vector<int> OpenIdleConnections(int port, int count) {
    std::vector<int> sockets;
    for (int i = 0; i < count; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            sockets.push_back(fd);
        } else {
            close(fd);
        }
        // Spread out like real arrivals, so each is accepted rather than left in the backlog.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return sockets;
}

/// Milliseconds from a new connection to its first reply.
double FirstReplyMs(int port, const std::string& certPath) {
    // The clock starts before the client is constructed, so setting up the connection is part of
    // the figure whenever the client does it.
    const auto begin = Clock::now();
    ApiClient client(port, certPath);
    client.Get("/health");
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    // The process id in the name keeps two runs at the same time from sharing a database.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("korvane-bench-server-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto cert = KorvaneServer::Testing::TestCertificate::Create(dir.string());
    KorvaneServer::Testing::ServerProcess server;
    const int port = server.Start(std::string(KORVANE_BINARY_DIR) + "/korvane-server",
                                  {"--dev", "--db", (dir / "bench.db").string(), "--cert",
                                   cert.certPath, "--key", cert.keyPath});
    if (port <= 0) {
        std::fprintf(stderr, "bench_server: the server did not start:\n%s\n",
                     server.Output().c_str());
        return 1;
    }

    std::vector<std::unique_ptr<ApiClient>> clients;
    std::vector<ApiClient::Player> players;
    SignUpPlayers(options, port, cert.certPath, clients, players);
    // Opened after the sign-ups, which therefore run without them, and before both measured loads.
    const std::vector<int> idle = OpenIdleConnections(port, options.idle);
    const double firstReply = options.idle > 0 ? FirstReplyMs(port, cert.certPath) : 0;

    // One deadline shared by all connections and checked before each request. A request already
    // under way is allowed to finish, so the measured seconds can run slightly past the option.
    const auto autoLoginEnd = Clock::now() + std::chrono::duration<double>(options.seconds);
    Result autoLogin = RunLoad(clients, [&](ApiClient& api, std::size_t c, std::size_t) {
        if (Clock::now() >= autoLoginEnd) return -1;
        return api.After("auto_login", players[c].authKey, {{"app_version", "0.1.0"}}).Status() == 1
                   ? 1
                   : 0;
    });

    // Preparation uses RunLoad for its parallelism only; its timings are dropped, so the table
    // shows nothing of it.
    const std::vector<std::vector<std::string>> rooms = PrepareRaces(options, clients, players);
    // Past the fastest possible finish, so the claims are taken rather than refused.
    clients[0]->Post("/dev/clock/advance", {{"seconds", "140"}});
    // Both connections of a pair walk the same list in the same order but do not wait for each
    // other, so either may report a race first. The even one claims the win with "Y" and the odd
    // one answers "N".
    Result endRace = RunLoad(clients, [&](ApiClient& api, std::size_t c, std::size_t i) {
        const std::vector<std::string>& pairRooms = rooms[c / 2];
        if (i >= pairRooms.size()) return -1;
        const ApiClient::Reply reply =
            api.After("end_race", players[c].authKey,
                      {{"room_code", pairRooms[i]}, {"winning_status", c % 2 ? "N" : "Y"}});
        // The first report of a pair leaves the result open (status 0), the second settles it.
        return reply.http == 200 && (reply.Status() == 1 || reply.Status() == 0) ? 1 : 0;
    });

    std::printf("korvane-server load, %u hardware threads\n", std::thread::hardware_concurrency());
    std::printf("%-12s %11s %9s %8s %8s %9s %8s %8s\n", "request", "connections", "requests",
                "failed", "seconds", "req/s", "p50 ms", "p99 ms");
    PrintRow("auto_login", options.connections, std::move(autoLogin));
    PrintRow("end_race", options.connections, std::move(endRace));
    if (options.idle > 0) {
        // Prints the number of connections really open, not the number asked for.
        std::printf("first reply of a new client beside %zu idle connections: %.1f ms\n",
                    idle.size(), firstReply);
    }
    for (int fd : idle)
        close(fd);

    // The clients go first, while the server is still running, and the server is stopped before
    // the folder holding its database is deleted. The error code overload keeps a failed removal
    // from throwing.
    clients.clear();
    server.Kill(SIGTERM);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
