// The game logic of a bike race frame: two networked bikes on the City road at race speed, the
// replicas following a 10 Hz record stream (glide, extrapolation, wheels), the scene controller's
// ranking, recentre button and (in the second run) the hold of both bikes after the end, and
// each bike's stuck watchdog. Reported per frame: the p99 of each piece and of their sum.
#include "core/GameComponents.h"
#include "network/BikeNetworkState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/PlatformComponents.h"
#include "race/BikeMultiplayer.h"
#include "race/BikeNetworkSync.h"
#include "track/BlockGenerator.h"
#include "track/TrackLayers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace platform;

constexpr double FRAME = 1.0 / 60;  ///< seconds
constexpr float RACE_SPEED = 25;    ///< units per second, 90 km/h
constexpr int FRAMES_PER_RECORD = 6;
constexpr const char* PIECES[] = {"BikeMultiplayer::OnUpdate", "BikeNetworkSync::OnFixedUpdate",
                                  "PlayerManager::CheckStuck"};

class BikeScene {
public:
    BikeScene() {
        Log::SetConsoleEnabled(false);
        RegisterPlatformComponents();
        Korvane::RegisterGameComponents();
        Korvane::TrackLayers::Register();
        engine = std::make_unique<Engine>();
        engine->MakeCurrent();
        auto road = Instantiate(std::string_view("themes/City/CityBlockGenerator.json"));
        if (!road) {
            loadError = road.Error();
            return;
        }
        road.Value()->GetComponent<Korvane::BlockGenerator>()->StartInfiniteGeneration(7);
        race = GameObject::Create(*engine, engine->scenes.ActiveScene(), "Race")
                   ->AddComponent<Korvane::BikeMultiplayer>();
        for (const char* name : {"vehicles/network/Ninja.json", "vehicles/network/Offroad.json"}) {
            auto bike = Instantiate(std::string_view(name));
            if (!bike) {
                loadError = bike.Error();
                return;
            }
            bikes.push_back(bike.Value()->GetComponent<Korvane::BikeNetworkSync>());
        }
    }

    /// One frame; every few frames each bike's owner record arrives.
    void Frame(int frame) {
        if (frame % FRAMES_PER_RECORD == 0)
            for (size_t i = 0; i < bikes.size(); ++i) {
                Korvane::BikeNetworkState s;
                s.accelFwd = 1;
                s.steerAmount = 0.1f;
                s.position = {i == 0 ? -1.8f : 1.8f, 0.5f, z};
                s.velocity = {0, 0, RACE_SPEED};
                s.frontWheelRotation = Quaternion::Euler(static_cast<float>(frame * 7), 3, 0);
                s.rearWheelRotation = Quaternion::Euler(static_cast<float>(frame * 7), 0, 0);
                const auto bytes = s.Encode();
                bikes[i]->ReadState(bytes);
            }
        z += RACE_SPEED * static_cast<float>(FRAME);
        engine->Tick(FRAME);
    }

    std::unique_ptr<Engine> engine;
    Korvane::BikeMultiplayer* race = nullptr;
    std::vector<Korvane::BikeNetworkSync*> bikes;
    std::string loadError;
    float z = 5;
};

/// range(0): 0 racing, 1 after the end (both bikes held every frame).
void BM_BikeRaceFrame(benchmark::State& state) {
    BikeScene scene;
    if (!scene.loadError.empty()) return state.SkipWithError(scene.loadError.c_str());
    int frame = 0;
    for (; frame < 1200; ++frame)  // twenty seconds in: the road built ahead
        scene.Frame(frame);
    scene.race->shouldStopTheBike = state.range(0) == 1;
    FrameProfiler& profiler = FrameProfiler::Get();
    profiler.Reset();
    profiler.Enable(true);
    for (auto _ : state)
        scene.Frame(frame++);
    profiler.Enable(false);
    double sumP99 = 0;
    for (const FrameProfiler::Stats& stats : profiler.Report())
        for (const char* piece : PIECES)
            if (stats.name == std::string(piece)) {
                state.counters[std::string(piece) + " p99_us"] = stats.p99Ms * 1000;
                sumP99 += stats.p99Ms * 1000;
            }
    state.counters["game_logic_p99_sum_us"] = sumP99;
    state.SetLabel(state.range(0) ? "after the end: both bikes held" : "racing");
}
BENCHMARK(BM_BikeRaceFrame)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
