// Round trip through a race room of the real service for the C++ room client: A sends, the room
// relays to B, B answers at once from its callback, the room relays to A. 10,000 sequential
// messages each for events (msgpack) and for the state stream (100 raw bytes), with p50 and p99.
// colyseus.js does the same in the same run (rooms/bench/roundtrip.mjs, two peers in one node
// process), measured the same way: through a room of the same service, each receiver decoding
// what it gets, the clock read before the send and when the reply is handed over, and in turns
// of 1,000 round trips each (the other client idle meanwhile), so that both see the same load.
// Both sets of samples go through the same percentiles; p99_ratio is C++'s p99 over colyseus.js's.
//
// Measured 2027-01-02 on a shared 15-core VM; p99 C++ / colyseus.js in the same run:
//   the bench before (C++ then colyseus.js, each on a service of its own, colyseus.js not
//   decoding), load 18: events 2.70 / 0.74 ms, state 2.50 / 0.59 ms (3.6 and 4.2).
//   measured as here, three runs each interleaved, load 6:
//     before the inbox took its lock only when something came: events 0.73-0.87, state 0.75-0.79
//     (C++ p50 0.063-0.067 ms, p99 0.24-0.31 ms; colyseus.js p50 0.13 ms, p99 0.33-0.35 ms)
//     after: events 0.62-0.65, state 0.62-0.70 (C++ p50 0.049-0.050 ms, p99 0.19-0.22 ms)
//   after, five runs, load 8-10: events 0.25-0.71, state 0.21-0.54; five runs during a release
//   build (load 11-12): events 0.56-1.42 (two over 0.8), state 0.34-0.78. With every core busy
//   colyseus.js (one thread) is the steadier: the C++ client needs three threads to get a turn.
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/rooms/ColyseusBackend.h"
#include "platform/rooms/RoomClient.h"
#include "tests/platform/rooms/RoomServiceProcess.h"

#include <benchmark/benchmark.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int ROUND_TRIPS = 10000;
constexpr int BLOCK = 1000;  ///< round trips of one client before the other's turn

struct Percentiles {
    double p50 = 0, p90 = 0, p99 = 0, max = 0;  ///< ms
};

// Sorts its own copy and picks by rank: with 10,000 samples p50 is index 5000 and p99 index 9900.
// The clamp keeps q = 1 on the last element. There must be at least one sample.
Percentiles Summarise(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[std::min(samples.size() - 1,
                                static_cast<size_t>(q * static_cast<double>(samples.size())))];
    };
    return {at(0.5), at(0.9), at(0.99), samples.back()};
}

// Two clients in one room, on one engine ticked as fast as it goes.
class Pair {
public:
    explicit Pair(uint16_t port) {
        ColyseusBackend::Settings settings;
        settings.port = port;
        a = std::make_unique<RoomClient>(engine, std::make_unique<ColyseusBackend>(settings));
        b = std::make_unique<RoomClient>(engine, std::make_unique<ColyseusBackend>(settings));
        for (RoomClient* c : {a.get(), b.get()}) {
            c->appVersion = "bench";
            c->joinTicket = test::RoomServiceProcess::Ticket();
            c->Connect();
        }
        Until([&] { return a->IsConnectedAndReady() && b->IsConnectedAndReady(); });
        RoomOptions options;
        options.maxPlayers = 2;
        a->CreateRoom(std::nullopt, options);
        Until([&] { return a->InRoom(); });
        b->JoinRoom(a->CurrentRoom()->name);
        Until([&] { return b->InRoom() && a->CurrentRoom()->PlayerCount() == 2; });
    }

    // Runs the engine until the condition holds, or returns false after the time limit. The
    // condition is tested before the first tick, and there is no sleep between ticks, which would
    // add its own length to the measured latency.
    bool Until(const std::function<bool()>& done, double seconds = 5) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > end) return false;
            engine.Tick(0);
        }
        return true;
    }
    bool Ready() const { return a->InRoom() && b->InRoom(); }

    // Declared before the clients, which are built on it: members are destroyed in reverse order,
    // so it outlives them.
    Engine engine;
    std::unique_ptr<RoomClient> a;
    std::unique_ptr<RoomClient> b;
};

/// colyseus.js's two peers in a room of the same service, a block of round trips per signal.
class JavaScriptPeers {
public:
    static std::unique_ptr<JavaScriptPeers> Start(uint16_t port) {
        const auto script = test::RoomServiceProcess::RoomsDir() / "bench" / "roundtrip.mjs";
        setenv("ROOMS_BENCH_PORT", std::to_string(port).c_str(), 1);
        setenv("ROOMS_BENCH_SECRET_FILE",
               (test::RoomServiceProcess::WorkDir() / "rooms.secret").c_str(), 1);
        setenv("ROOMS_BENCH_BLOCK", std::to_string(BLOCK).c_str(), 1);
        auto child = test::ChildProcess::Spawn({"node", script.string()});
        if (!child) return nullptr;
        const auto line = child->ReadLine(std::chrono::seconds(30));
        if (!line || *line != "ready") return nullptr;
        return std::unique_ptr<JavaScriptPeers>(new JavaScriptPeers(std::move(child)));
    }
    ~JavaScriptPeers() {
        // It leaves its room on SIGTERM and exits by itself.
        ::kill(child->Pid(), SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!child->Exited() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        child->Stop();
    }
    /// One block of `kind` ("events": SIGUSR1, "state": SIGUSR2); false when it did not come.
    bool Block(const std::string& kind, std::vector<double>& samples) {
        ::kill(child->Pid(), kind == "events" ? SIGUSR1 : SIGUSR2);
        const auto line = child->ReadLine(std::chrono::seconds(60));
        if (!line || line->rfind(kind + " ", 0) != 0) return false;
        std::istringstream values(line->substr(kind.size() + 1));
        for (double ms; values >> ms;)
            samples.push_back(ms);
        return true;
    }

private:
    explicit JavaScriptPeers(std::unique_ptr<test::ChildProcess> c) : child(std::move(c)) {}
    std::unique_ptr<test::ChildProcess> child;
};

struct Figures {
    Percentiles cpp;
    std::optional<Percentiles> js;
};

std::unique_ptr<test::RoomServiceProcess> service;
std::unique_ptr<Pair> pair;
std::unique_ptr<JavaScriptPeers> javaScript;
std::optional<Figures> eventFigures;
std::optional<Figures> stateFigures;

template <typename Send>
std::optional<Figures> PingPong(benchmark::State& state, const std::string& kind, bool& replied,
                                Send send) {
    std::vector<double> samples, js;
    samples.reserve(ROUND_TRIPS);
    bool jsOk = javaScript != nullptr;
    for (auto _ : state) {
        replied = false;
        const auto start = Clock::now();
        send();
        if (!pair->Until([&] { return replied; }, 2)) {
            state.SkipWithError("a reply did not come within 2 s");
            return std::nullopt;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000);
        if (jsOk && samples.size() % BLOCK == 0) jsOk = javaScript->Block(kind, js);
    }
    Figures figures{Summarise(samples), std::nullopt};
    state.counters["p50_ms"] = figures.cpp.p50;
    state.counters["p99_ms"] = figures.cpp.p99;
    if (jsOk && !js.empty()) {
        figures.js = Summarise(js);
        state.counters["js_p50_ms"] = figures.js->p50;
        state.counters["js_p99_ms"] = figures.js->p99;
        state.counters["p99_ratio"] = figures.cpp.p99 / figures.js->p99;
    }
    return figures;
}

void BM_RoomRoundTripEvent(benchmark::State& state) {
    if (!pair || !pair->Ready()) return state.SkipWithError("no room");
    bool replied = false;
    const SubscriptionId echo =
        pair->b->eventReceived.Subscribe([](uint8_t code, const RoomValue&, int) {
            if (code == 1) pair->b->RaiseEvent(2, int32_t{0});
        });
    const SubscriptionId back = pair->a->eventReceived.Subscribe(
        [&](uint8_t code, const RoomValue&, int) { replied = replied || code == 2; });
    int32_t sequence = 0;
    eventFigures = PingPong(state, "events", replied, [&] { pair->a->RaiseEvent(1, sequence++); });
    pair->b->eventReceived.Unsubscribe(echo);
    pair->a->eventReceived.Unsubscribe(back);
}
BENCHMARK(BM_RoomRoundTripEvent)
    ->Iterations(ROUND_TRIPS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_RoomRoundTripState(benchmark::State& state) {
    if (!pair || !pair->Ready()) return state.SkipWithError("no room");
    const auto viewA = pair->a->Instantiate("Bike", nullptr);
    const auto viewB = pair->b->Instantiate("Bike", nullptr);
    if (!pair->Until([&] {
            return pair->a->CurrentRoom()->objects.size() == 2 &&
                   pair->b->CurrentRoom()->objects.size() == 2;
        }))
        return state.SkipWithError("objects not instantiated");
    const std::vector<uint8_t> payload(100, 0x5a);
    bool replied = false;
    const SubscriptionId echo = pair->b->stateReceived.Subscribe(
        [&](int, std::span<const uint8_t>) { pair->b->SendState(*viewB, payload); });
    const SubscriptionId back =
        pair->a->stateReceived.Subscribe([&](int, std::span<const uint8_t>) { replied = true; });
    stateFigures = PingPong(state, "state", replied, [&] { pair->a->SendState(*viewA, payload); });
    pair->b->stateReceived.Unsubscribe(echo);
    pair->a->stateReceived.Unsubscribe(back);
}
BENCHMARK(BM_RoomRoundTripState)
    ->Iterations(ROUND_TRIPS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void Print(const char* what, const std::optional<Figures>& f) {
    if (!f) return std::printf("%s: no figures\n", what), void();
    const auto line = [&](const char* who, const Percentiles& p) {
        std::printf(
            "%-16s %s, %d round trips: p50 %.3f ms, p90 %.3f ms, p99 %.3f ms, max %.3f ms\n", who,
            what, ROUND_TRIPS, p.p50, p.p90, p.p99, p.max);
    };
    line("C++ RoomClient", f->cpp);
    if (!f->js) return std::printf("colyseus.js      %s: no figures\n", what), void();
    line("colyseus.js", *f->js);
    std::printf("%-16s %s: p99 C++ / colyseus.js %.2f\n", "ratio", what, f->cpp.p99 / f->js->p99);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Log::SetNormalEnabled(false);
    // Round trips back to back are far over a player's message rate: the limit is off here (and
    // for the service of the colyseus.js run, which inherits the environment).
    setenv("ROOMS_MESSAGE_RATE", "0", 1);
    service = test::RoomServiceProcess::Start();
    if (!service) {
        std::printf(
            "bench_rooms: skipped, the room service did not start (node, npm ci in rooms/)\n");
        return 0;
    }
    pair = std::make_unique<Pair>(service->Port());
    javaScript = JavaScriptPeers::Start(service->Port());
    if (!javaScript) std::printf("colyseus.js: its peers did not join; C++ figures only\n");
    benchmark::RunSpecifiedBenchmarks();
    javaScript.reset();
    pair.reset();
    service->Stop();
    Print("events (msgpack)", eventFigures);
    Print("state stream (100 B raw)", stateFigures);
    benchmark::Shutdown();
    return 0;
}
