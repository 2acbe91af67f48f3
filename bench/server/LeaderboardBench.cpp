// Latency of the leaderboard replies of korvane-server over a seeded database of 100,000
// players and 1,000,000 races (--players, --races), the server pinned to one core (--core,
// 0 by default) and the client on the others. Each period is asked for by signed-in seeded players,
// on the first page and on pages deep in the board, one request at a time over a keep-alive HTTPS
// connection; p50 and p99 per period. The seeded database is kept in the build folder and reused by
// later runs.
#include "server/testing/ApiClient.h"
#include "server/testing/ServerProcess.h"
#include "server/testing/TestCertificate.h"

#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using KorvaneServer::Testing::ApiClient;
using Clock = std::chrono::steady_clock;

struct Options {
    long long players = 100000;
    long long races = 1000000;
    int requests = 1000;  ///< per period and board
    int viewers = 20;     ///< seeded players who ask
    int core = 0;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const std::string& name) -> const char* {
            return arg.rfind(name + "=", 0) == 0 ? argv[i] + name.size() + 1 : nullptr;
        };
        if (const char* v = value("--players")) options.players = std::atoll(v);
        if (const char* v = value("--races")) options.races = std::atoll(v);
        if (const char* v = value("--requests")) options.requests = std::atoi(v);
        if (const char* v = value("--viewers")) options.viewers = std::atoi(v);
        if (const char* v = value("--core")) options.core = std::atoi(v);
    }
    return options;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// Pins this process to `core` (a child started now inherits it), or to every other core.
void Pin(int core, bool onlyThat) {
    cpu_set_t set;
    CPU_ZERO(&set);
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    for (int c = 0; c < cores; ++c)
        if ((c == core) == onlyThat) CPU_SET(c, &set);
    if (CPU_COUNT(&set) == 0) CPU_SET(core, &set);  // one core: client and server share it
    sched_setaffinity(0, sizeof set, &set);
}

// A seeded player's login key, through the development outbox.
std::string LogIn(ApiClient& api, long long index) {
    const std::string phone = std::to_string(7000000000LL + index);
    api.Before("login", {{"phone", phone}});
    const ApiClient::Reply verified =
        api.Before("verify_otp", {{"phone", phone}, {"otp", api.OutboxCode(phone)}});
    return verified.Data().value("auth_key", "");
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    // The seed places races relative to its day, so a database is reused on that day only.
    const std::time_t now = std::time(nullptr);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", std::gmtime(&now));
    const std::filesystem::path dir = std::filesystem::path(KORVANE_BINARY_DIR) / "bench-data" /
                                      ("leaderboards-" + std::to_string(options.players) + "-" +
                                       std::to_string(options.races) + "-" + day);
    std::filesystem::create_directories(dir);
    const auto cert = KorvaneServer::Testing::TestCertificate::Create(dir.string());
    const bool reused = std::filesystem::exists(dir / "server.db");
    std::printf("%s the seeded database %s\n", reused ? "reusing" : "seeding",
                (dir / "server.db").c_str());
    std::fflush(stdout);

    const auto startup = Clock::now();
    KorvaneServer::Testing::ServerProcess server;
    Pin(options.core, true);
    const int port =
        server.Start(std::string(KORVANE_BINARY_DIR) + "/korvane-server",
                     {"--dev", "--db", (dir / "server.db").string(), "--cert", cert.certPath,
                      "--key", cert.keyPath, "--seed-players", std::to_string(options.players),
                      "--seed-races", std::to_string(options.races)});
    Pin(options.core, false);
    if (port < 0) {
        std::fprintf(stderr, "server did not start:\n%s\n", server.Output().c_str());
        return 1;
    }
    std::printf("server up in %.1f s, on core %d\n",
                std::chrono::duration<double>(Clock::now() - startup).count(), options.core);

    ApiClient api(port, cert.certPath);
    std::mt19937_64 random(1);
    std::vector<std::string> keys;
    for (int v = 0; v < options.viewers; ++v)
        keys.push_back(
            LogIn(api, std::uniform_int_distribution<long long>(0, options.players - 1)(random)));
    int status = 0;
    for (const char* endpoint : {"get_leaderboards", "get_winners"}) {
        for (const char* filter : {"DAILY", "WEEKLY", "MONTHLY", "TOP_WINNING"}) {
            // A first pass reads the period's pages into the cache; only the second is timed.
            for (int i = 0; i < options.requests / 10; ++i)
                api.After(endpoint, keys[static_cast<std::size_t>(i) % keys.size()],
                          {{"filter", filter}, {"page", "1"}, {"page_size", "10"}});
            std::vector<double> latencies;
            int failures = 0;
            long long total = 0;
            for (int i = 0; i < options.requests; ++i) {
                // Most players look at the first page; some page deep into the board.
                const long long page =
                    i % 4 == 3 ? std::uniform_int_distribution<long long>(1, 500)(random) : 1;
                const auto start = Clock::now();
                const ApiClient::Reply reply =
                    api.After(endpoint, keys[static_cast<std::size_t>(i) % keys.size()],
                              {{"filter", filter},
                               {"prev_rank", "0"},
                               {"page", std::to_string(page)},
                               {"page_size", "10"}});
                latencies.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                if (reply.Status() != 1 && failures++ == 0)
                    std::fprintf(stderr, "%s %s: HTTP %d %s\n", endpoint, filter, reply.http,
                                 reply.body.dump().c_str());
                total = std::max<long long>(total, reply.Data().value("total_records", 0LL));
            }
            const double p99 = Percentile(latencies, 0.99);
            std::printf("%-16s %-11s ranked %7lld  p50 %6.2f ms  p99 %6.2f ms  failures %d\n",
                        endpoint, filter, total, Percentile(latencies, 0.5), p99, failures);
            if (failures > 0) status = 1;
        }
    }
    server.Kill(SIGTERM);
    return status;
}
