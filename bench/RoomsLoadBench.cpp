// Load on the real room service: ROOMS race rooms of two C++ room clients each (Colyseus
// backend, one engine), every client streaming its bike's state at the serialisation rate
// (10 Hz) for SECONDS. Reports the share of frames delivered to the opponent, the one-way latency
// (send call to the opponent's callback, frame granularity included), the bytes per player per
// second, and the services' CPU from /proc/<pid>/stat over the window.
// With --processes=N (N > 1) it runs N service processes sharing matchmaking over a throwaway
// redis-server: room i is created through process i mod N and joined through the next one, so
// every guest's search crosses processes. --service-cpus pins service k to the k-th listed CPU
// (all of its threads), --load-cpus pins this process, so neither takes the other's cores.
// This process runs one engine and one I/O thread per client: at 1,000 rooms it is the limit
// itself (measured 3.8 Hz of the 10 and one-way p50 517 ms on 15 cores busy with other work,
// the service at 17% of a core), so the service's own capacity is measured with
// bench/rooms-load.mjs, whose generator stays far from its limit.
// Bounded: every phase has a wall-clock limit, and it stops by itself.
//   bench_rooms_load [--rooms=N] [--seconds=S] [--processes=N] [--service-cpus=2,3]
//                    [--load-cpus=4-11] [--service-profile=DIR]
#include "network/BikeNetworkState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/rooms/ColyseusBackend.h"
#include "platform/rooms/RoomClient.h"
#include "tests/platform/rooms/RedisServerProcess.h"
#include "tests/platform/rooms/RoomServiceProcess.h"

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;
using Korvane::BikeNetworkState;

int roomCount = 500;
double streamSeconds = 20;
int processCount = 1;
std::vector<int> serviceCpus;  ///< service k runs on serviceCpus[k % size]
std::vector<int> loadCpus;
std::string profileDir;  ///< where the services write a V8 CPU profile when they stop

struct Figures {
    int rooms = 0;
    long sent = 0, delivered = 0;
    double p50 = 0, p99 = 0, max = 0;  ///< ms
    double bytesPerPlayer = 0;         ///< B/s of payload and framing, uplink
    double serviceCores = 0;           ///< CPU seconds of the services per wall second
    std::vector<double> perService;    ///< the same, each process
    double benchCores = 0;
    double serviceRssMb = 0;
    double ticksPerSecond = 0;  ///< frames of this process's one engine
};
// Set only after a completed stream; without it main prints the failure text instead.
std::optional<Figures> figures;
std::string failure;

/// utime + stime of a process, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return 0;
    // Skips the bracket and the space after it, so the first word read is field 3 of the stat
    // line. That is why the count starts at 3; utime is field 14 and stime field 15.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) {
            stime = std::stoull(field);
            break;
        }
    }
    // The kernel counts in clock ticks: at 100 per second, 250 ticks are 2.5 s.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The kernel gives VmRSS in kB, so 204800 becomes 200 MB. A process that is gone, or has no such
// line, yields 0.
double ResidentMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

/// "2,4-6" as {2, 4, 5, 6}; empty for an empty or malformed list.
std::vector<int> ParseCpus(const char* text) {
    std::vector<int> cpus;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const auto dash = part.find('-');
        const int from = std::atoi(part.substr(0, dash).c_str());
        const int to = dash == std::string::npos ? from : std::atoi(part.substr(dash + 1).c_str());
        if (part.empty() || from < 0 || to < from) return {};
        for (int c = from; c <= to; ++c)
            cpus.push_back(c);
    }
    return cpus;
}

/// Pins every thread of `pid` (0: this process) to `cpus`; threads started later inherit it.
bool Pin(pid_t pid, const std::vector<int>& cpus) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cpus)
        CPU_SET(c, &set);
    const std::string tasks =
        "/proc/" + (pid == 0 ? std::string("self") : std::to_string(pid)) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (dir == nullptr) return false;
    bool ok = true;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        ok = ::sched_setaffinity(std::atoi(e->d_name), sizeof set, &set) == 0 && ok;
    }
    ::closedir(dir);
    return ok;
}

// One client and its side of the stream. The length of sentAt is also the next sequence number, so
// entries are only appended, one for each frame sent.
struct Player {
    std::unique_ptr<RoomClient> client;
    int viewId = 0;
    int peer = -1;                          ///< index of the opponent
    std::vector<Clock::time_point> sentAt;  ///< by sequence number
    long received = 0;
};

class Load {
public:
    /// Room i's host searches through ports[i % size], its guest through the next port.
    Load(const std::vector<uint16_t>& ports, int rooms) : players(static_cast<size_t>(rooms) * 2) {
        ColyseusBackend::Settings settings;
        settings.requestTimeout = std::chrono::milliseconds(30000);
        for (size_t i = 0; i < players.size(); ++i) {
            Player& p = players[i];
            settings.port = ports[(i / 2 + i % 2) % ports.size()];
            p.client =
                std::make_unique<RoomClient>(engine, std::make_unique<ColyseusBackend>(settings));
            p.client->appVersion = "load-" + std::to_string(::getpid());
            p.client->joinTicket = test::RoomServiceProcess::Ticket();
        }
    }

    /// Ticks the engine with the wall clock's frame times (the 10 Hz is real time).
    bool Until(const std::function<bool()>& done, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            const auto now = Clock::now();
            if (now > end) return false;
            // lastTick outlives the call, so time spent between two waits goes into the next
            // tick's frame time and the engine's clock does not fall behind.
            engine.Tick(std::chrono::duration<double>(now - lastTick).count());
            lastTick = now;
            // Stream takes the difference of this count to work out the frame rate.
            ++ticks;
        }
        return true;
    }
    template <typename Pred>
    bool All(Pred pred) const {
        return std::all_of(players.begin(), players.end(), pred);
    }

    // Returns an empty string on success, otherwise the phase that ran out of time. Each phase
    // starts its requests for all clients at once and then waits for all of them, so the next one
    // can rely on its result.
    std::string SetUp() {
        for (Player& p : players)
            p.client->Connect();
        if (!Until(
                [&] {
                    return All([](const Player& p) { return p.client->IsConnectedAndReady(); });
                },
                60))
            return "not every client connected within 60 s";
        RoomOptions options;
        options.maxPlayers = 2;
        options.isVisible = false;
        for (size_t i = 0; i < players.size(); i += 2)
            players[i].client->CreateRoom(std::nullopt, options);
        if (!Until([&] { return AllHosts([](const Player& p) { return p.client->InRoom(); }); },
                   60))
            return "not every room was created within 60 s";
        // Pairs the neighbours: 0 with 1, 2 with 3 and so on. The wait above must come first,
        // because the room's name is read from a host that is already inside.
        for (size_t i = 0; i < players.size(); i += 2) {
            players[i].peer = static_cast<int>(i + 1);
            players[i + 1].peer = static_cast<int>(i);
            players[i + 1].client->JoinRoom(players[i].client->CurrentRoom()->name);
        }
        if (!Until([&] { return All([](const Player& p) { return p.client->InRoom(); }); }, 60))
            return "not every guest joined within 60 s";
        // If no view id comes back, 0 is kept.
        for (Player& p : players)
            p.viewId = p.client->Instantiate("Bike", nullptr).value_or(0);
        if (!Until(
                [&] {
                    return All([](const Player& p) {
                        return p.client->CurrentRoom()->objects.size() == 2;
                    });
                },
                60))
            return "not every bike appeared on both sides within 60 s";
        return "";
    }

    Figures Stream(const std::vector<pid_t>& servicePids, double seconds) {
        latencies.reserve(players.size() * static_cast<size_t>(seconds * 12));
        streaming = true;
        for (Player& p : players)
            Subscribe(p);
        const long ticksBefore = ticks;
        std::vector<double> serviceBefore;
        for (pid_t pid : servicePids)
            serviceBefore.push_back(CpuSeconds(pid));
        const double benchBefore = CpuSeconds(::getpid());
        const auto start = Clock::now();
        Until([&] { return Clock::now() - start >= std::chrono::duration<double>(seconds); },
              seconds + 1);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        Figures f;
        for (size_t k = 0; k < servicePids.size(); ++k) {
            f.perService.push_back((CpuSeconds(servicePids[k]) - serviceBefore[k]) / wall);
            f.serviceCores += f.perService.back();
            f.serviceRssMb += ResidentMb(servicePids[k]);
        }
        f.benchCores = (CpuSeconds(::getpid()) - benchBefore) / wall;
        f.ticksPerSecond = static_cast<double>(ticks - ticksBefore) / wall;
        streaming = false;
        // What is on its way arrives; a frame still missing after 10 s counts as lost.
        Until([&] { return Delivered() >= sent; }, 10);
        f.rooms = static_cast<int>(players.size() / 2);
        f.sent = sent;
        f.delivered = Delivered();
        Summarise(f);
        // Client to service: WebSocket header with mask (6), code and type (2), view id (4).
        const double frame = BikeNetworkState::ENCODED_SIZE + 6 + 2 + 4;
        f.bytesPerPlayer =
            frame * static_cast<double>(sent) / static_cast<double>(players.size()) / wall;
        return f;
    }

    // Also used after a failed SetUp, when some clients may not be in a room; those are passed
    // over. The wait gives the leave requests ticks to go out before the clients are destroyed.
    void TearDown() {
        for (Player& p : players)
            if (p.client->InRoom()) p.client->LeaveRoom();
        Until([&] { return All([](const Player& p) { return !p.client->InRoom(); }); }, 10);
        players.clear();
    }

private:
    /// Each tick sends the bike state with its sequence number in position.x (exact as a float
    /// up to 2^24); the opponent looks the send time up by it.
    void Subscribe(Player& p) {
        p.client->serializationTick.Subscribe([this, &p] {
            if (!streaming) return;
            BikeNetworkState s;
            // The size before the push is this frame's index: the first frame carries 0 and its
            // time lands in sentAt[0].
            s.position = {static_cast<float>(p.sentAt.size()), 0, 1000};
            s.accelFwd = 1;
            s.velocity = {0, 0, 40};
            // Stored before sending, so the time for encoding and the send call counts as latency
            // and the entry exists before the opponent can look it up.
            p.sentAt.push_back(Clock::now());
            p.client->SendState(p.viewId, s.Encode());
            ++sent;
        });
        p.client->stateReceived.Subscribe([this, &p](int, std::span<const uint8_t> bytes) {
            const auto state = BikeNetworkState::Decode(bytes);
            if (!state) return;
            const Player& from = players[static_cast<size_t>(p.peer)];
            const auto seq = static_cast<size_t>(state->position.x);
            // A number with no recorded send time cannot be timed, so the frame is not counted.
            if (seq >= from.sentAt.size()) return;
            ++p.received;
            // Both ends run in this process and read the same steady clock, so the difference is a
            // true one-way time.
            latencies.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - from.sentAt[seq]).count());
        });
    }

    long Delivered() const {
        long n = 0;
        for (const Player& p : players)
            n += p.received;
        return n;
    }

    // Sorts the latencies in place, so their order of arrival is lost. With 200,000 of them p99 is
    // index 198,000; with none, all three figures are 0.
    void Summarise(Figures& f) {
        std::sort(latencies.begin(), latencies.end());
        const auto at = [&](double q) {
            if (latencies.empty()) return 0.0;
            return latencies[std::min(
                latencies.size() - 1,
                static_cast<size_t>(q * static_cast<double>(latencies.size())))];
        };
        f.p50 = at(0.5);
        f.p99 = at(0.99);
        f.max = latencies.empty() ? 0 : latencies.back();
    }

    // Looks at the even indexes only, since guests cannot be in a room until the hosts have made
    // one.
    template <typename Pred>
    bool AllHosts(Pred pred) const {
        for (size_t i = 0; i < players.size(); i += 2)
            if (!pred(players[i])) return false;
        return true;
    }

    // Declared before the players so that it is destroyed after their clients, which were built on
    // it.
    Engine engine;
    Clock::time_point lastTick = Clock::now();
    long ticks = 0;
    std::vector<Player> players;
    bool streaming = false;
    long sent = 0;
    std::vector<double> latencies;  ///< ms, one per delivered frame
};

std::unique_ptr<test::RedisServerProcess> redis;
std::vector<std::unique_ptr<test::RoomServiceProcess>> services;

void BM_RoomsLoad(benchmark::State& state) {
    std::vector<uint16_t> ports;
    std::vector<pid_t> pids;
    for (const auto& s : services) {
        ports.push_back(s->Port());
        pids.push_back(s->Pid());
    }
    for (auto _ : state) {
        Load load(ports, roomCount);
        failure = load.SetUp();
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            load.TearDown();
            return;
        }
        const Figures f = load.Stream(pids, streamSeconds);
        state.SetIterationTime(streamSeconds);
        state.counters["rooms"] = f.rooms;
        state.counters["processes"] = static_cast<double>(pids.size());
        state.counters["delivered_pct"] = 100.0 * static_cast<double>(f.delivered) /
                                          static_cast<double>(std::max<long>(1, f.sent));
        state.counters["p50_ms"] = f.p50;
        state.counters["p99_ms"] = f.p99;
        state.counters["service_cores"] = f.serviceCores;
        state.counters["B_per_player_s"] = f.bytesPerPlayer;
        state.counters["send_hz"] = static_cast<double>(f.sent) / (2.0 * f.rooms) / streamSeconds;
        figures = f;
        load.TearDown();
    }
}
BENCHMARK(BM_RoomsLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

/// Takes this benchmark's own options out of the arguments.
void TakeOwnArguments(int& argc, char** argv) {
    int kept = 1;
    const auto value = [&](int i, const char* name) -> const char* {
        const size_t n = std::strlen(name);
        return std::strncmp(argv[i], name, n) == 0 ? argv[i] + n : nullptr;
    };
    for (int i = 1; i < argc; ++i) {
        if (const char* v = value(i, "--rooms="))
            roomCount = std::max(1, std::atoi(v));
        else if (const char* v = value(i, "--seconds="))
            streamSeconds = std::max(1.0, std::atof(v));
        else if (const char* v = value(i, "--processes="))
            processCount = std::max(1, std::atoi(v));
        else if (const char* v = value(i, "--service-cpus="))
            serviceCpus = ParseCpus(v);
        else if (const char* v = value(i, "--load-cpus="))
            loadCpus = ParseCpus(v);
        else if (const char* v = value(i, "--service-profile="))
            profileDir = v;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

/// The services of the run, sharing a fresh redis-server when there are several. An empty
/// string when they are up, else why not.
std::string StartServices() {
    std::vector<std::string> extra;
    if (processCount > 1) {
        if (!test::RedisServerProcess::Installed()) return "redis-server is not installed";
        redis = test::RedisServerProcess::Start();
        if (!redis) return "redis-server did not start";
        extra = {"--redis", redis->Url()};
    }
    for (int k = 0; k < processCount; ++k) {
        std::vector<std::string> node;
        if (!profileDir.empty()) node = {"--cpu-prof", "--cpu-prof-dir=" + profileDir};
        auto s = test::RoomServiceProcess::Start(0, extra, node);
        if (!s) return "the room service did not start (node, npm ci in rooms/)";
        if (!serviceCpus.empty() &&
            !Pin(s->Pid(), {serviceCpus[static_cast<size_t>(k) % serviceCpus.size()]}))
            return "could not pin the room service";
        services.push_back(std::move(s));
    }
    return "";
}

void PrintFigures(const Figures& f) {
    std::string each;
    for (double c : f.perService)
        each += (each.empty() ? "" : " + ") + std::to_string(static_cast<int>(100 * c + 0.5)) + "%";
    std::printf(
        "rooms load: %d rooms x 2 clients over %d process(es), bike state (%zu B) at 10 Hz for "
        "%.0f s: delivered %ld of %ld (%.3f%%), lost %ld, one-way p50 %.2f ms, p99 %.2f ms, max "
        "%.1f ms; %.0f B/s per player uplink (%.1f Hz achieved); service %.1f%% of one core (%s), "
        "%.0f MB resident; this process %.1f cores, %.0f frames/s\n",
        f.rooms, static_cast<int>(f.perService.size()), BikeNetworkState::ENCODED_SIZE,
        streamSeconds, f.delivered, f.sent,
        100.0 * static_cast<double>(f.delivered) / static_cast<double>(std::max<long>(1, f.sent)),
        f.sent - f.delivered, f.p50, f.p99, f.max, f.bytesPerPlayer,
        static_cast<double>(f.sent) / (2.0 * f.rooms) / streamSeconds, 100 * f.serviceCores,
        each.c_str(), f.serviceRssMb, f.benchCores, f.ticksPerSecond);
}

}  // namespace

int main(int argc, char** argv) {
    TakeOwnArguments(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Log::SetNormalEnabled(false);
    // Two thousand sockets and a thousand I/O threads' descriptors on this side, as many on the
    // service's (it inherits the limit).
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    if (!loadCpus.empty() && !Pin(0, loadCpus)) {
        std::printf("bench_rooms_load: could not pin this process to --load-cpus\n");
        return 1;
    }
    // Every room of the load comes from this one address.
    setenv("ROOMS_MAX_ROOMS_PER_ADDRESS", "0", 1);
    const std::string why = StartServices();
    if (!why.empty()) {
        std::printf("bench_rooms_load: skipped, %s\n", why.c_str());
        return 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    for (auto& s : services)
        s->Stop();
    redis.reset();
    if (figures)
        PrintFigures(*figures);
    else
        std::printf("rooms load: no figures (%s)\n", failure.c_str());
    benchmark::Shutdown();
    return 0;
}
