// Time from the second player's join request to the moment both clients have asked for the race
// scene: the second player's random join with the race's room options, the room's news of the
// full room to the first player (the master), the master's scene load and its arrival at the
// second player. The matchmaking screen's own pause before the load (waitTime, 5 s) is left
// out: it is a wait of the screen, not of the system. On the Loopback backend and on the real
// room service, with p50 and p99.
#include "core/GameEnums.h"
#include "network/MultiplayerManager.h"
#include "network/RaceRoomJoin.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/rooms/ColyseusBackend.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/RoomClient.h"
#include "tests/platform/rooms/RoomServiceProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace platform;
using Clock = std::chrono::steady_clock;

constexpr int MATCHES = 300;
constexpr const char* RACE_SCENE = "CarMultiplayer";

// Two clients on one engine ticked as fast as it goes; each iteration is a new room.
class Matchmaker {
public:
    using MakeBackend = std::function<std::unique_ptr<rooms::RoomBackend>()>;

    explicit Matchmaker(Engine& engine, const MakeBackend& make) : engine(engine) {
        engine.scenes.SetBuildOrder({"Start", RACE_SCENE});
        if (!engine.scenes.IsRegistered(RACE_SCENE))
            engine.scenes.Register(RACE_SCENE, [](Scene&) {});
        first = std::make_unique<RoomClient>(engine, make());
        second = std::make_unique<RoomClient>(engine, make());
        second->sceneLoadRequested.Subscribe([this](const RoomValue&) { secondAsked = true; });
        for (RoomClient* c : {first.get(), second.get()})
            c->Connect();
        ready =
            Until([&] { return first->IsConnectedAndReady() && second->IsConnectedAndReady(); });
    }

    bool Until(const std::function<bool()>& done, double seconds = 5) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > end) return false;
            engine.Tick(0);
        }
        return true;
    }

    /// One match; its time in seconds, or nothing when it did not complete.
    std::optional<double> Match(int number) {
        const std::string version = "bench-" + std::to_string(number);
        for (RoomClient* c : {first.get(), second.get()})
            c->appVersion = version;
        const RoomOptions options = Korvane::MultiplayerManager::RaceRoomOptions(
            Korvane::RaceRoomJoin::RoomProperties(), Korvane::RaceRoomJoin::LobbyKeys());
        if (!first->JoinRandomOrCreateRoom(options) || !Until([&] { return first->InRoom(); }))
            return std::nullopt;
        secondAsked = false;
        bool firstAsked = false;
        const auto start = Clock::now();
        if (!second->JoinRandomOrCreateRoom(options)) return std::nullopt;
        const bool done = Until([&] {
            if (!firstAsked && first->InRoom() && first->CurrentRoom()->PlayerCount() == 2 &&
                first->IsMasterClient())
                firstAsked = first->LoadScene(RACE_SCENE);
            return firstAsked && secondAsked;
        });
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        first->LeaveRoom();
        second->LeaveRoom();
        Until([&] { return first->IsConnectedAndReady() && second->IsConnectedAndReady(); });
        if (!done) return std::nullopt;
        return seconds;
    }

    Engine& engine;
    std::unique_ptr<RoomClient> first;
    std::unique_ptr<RoomClient> second;
    bool secondAsked = false;
    bool ready = false;
};

void Report(benchmark::State& state, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[std::min(samples.size() - 1,
                                static_cast<size_t>(q * static_cast<double>(samples.size())))];
    };
    state.counters["p50_ms"] = at(0.5) * 1000;
    state.counters["p99_ms"] = at(0.99) * 1000;
    state.counters["max_ms"] = samples.back() * 1000;
}

void RunMatches(benchmark::State& state, Matchmaker& matchmaker) {
    if (!matchmaker.ready) return state.SkipWithError("the clients did not connect");
    std::vector<double> samples;
    int number = 0;
    for (auto _ : state) {
        const std::optional<double> seconds = matchmaker.Match(++number);
        if (!seconds) return state.SkipWithError("a match did not reach the scene load in 5 s");
        state.SetIterationTime(*seconds);
        samples.push_back(*seconds);
    }
    Report(state, std::move(samples));
}

void BM_JoinToSceneLoadLoopback(benchmark::State& state) {
    Engine engine;
    LoopbackService service(engine);
    Matchmaker matchmaker(engine, [&] { return std::make_unique<LoopbackBackend>(service); });
    RunMatches(state, matchmaker);
}
BENCHMARK(BM_JoinToSceneLoadLoopback)
    ->Iterations(MATCHES)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

std::unique_ptr<test::RoomServiceProcess> service;

void BM_JoinToSceneLoadRoomService(benchmark::State& state) {
    if (!service) return state.SkipWithError("the room service did not start");
    Engine engine;
    ColyseusBackend::Settings settings;
    settings.port = service->Port();
    Matchmaker matchmaker(engine, [&] { return std::make_unique<ColyseusBackend>(settings); });
    RunMatches(state, matchmaker);
}
BENCHMARK(BM_JoinToSceneLoadRoomService)
    ->Iterations(MATCHES)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    platform::Log::SetNormalEnabled(false);
    Korvane::GameEnums::raceItem = Korvane::RaceItem::PlayWithMoney;
    service = test::RoomServiceProcess::Start();
    if (!service)
        std::fprintf(
            stderr, "bench_matchmaking: the room service did not start (node, npm ci in rooms/)\n");
    benchmark::RunSpecifiedBenchmarks();
    if (service) service->Stop();
    benchmark::Shutdown();
    return 0;
}
