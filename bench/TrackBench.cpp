// The road generator on the City theme: blocks placed per second (each a template of some
// thirty objects with their colliders) beside instantiating the same variant directly; and a
// whole frame of a race scene with two vehicles driving at race speed over a road that the
// generator extends and trims, beside the same frame with the generator stopped; and a frame in
// which the verge's chunk controller moves a chunk ahead, beside a frame in which it moves none.
#include "core/GameComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/PrefabLibrary.h"
#include "platform/render/Camera.h"
#include "track/BlockGenerator.h"
#include "track/ChunkController.h"
#include "track/TrackLayers.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace platform;

constexpr const char* CITY = "themes/City/CityBlockGenerator.json";
constexpr const char* CITY_VARIANT = "themes/City/Blocks/CityBoulevard2.json";
constexpr double FRAME = 1.0 / 60;  ///< seconds
constexpr float RACE_SPEED = 35;    ///< units per second, about 125 km/h
constexpr int BLOCKS_PER_SCENE = 64;

class Scene {
public:
    Scene() {
        Log::SetConsoleEnabled(false);
        RegisterPlatformComponents();
        Korvane::RegisterGameComponents();
        Korvane::TrackLayers::Register();
        engine = std::make_unique<Engine>();
        engine->MakeCurrent();
        auto root = Instantiate(std::string_view(CITY));
        if (!root) {
            loadError = root.Error();
            return;
        }
        generator = root.Value()->GetComponent<Korvane::BlockGenerator>();
    }

    GameObject* AddVehicle(float x, float z) {
        auto* vehicle = GameObject::Create(*engine, engine->scenes.ActiveScene(), "Vehicle");
        vehicle->tag = Korvane::BlockGenerator::VEHICLE_TAG;
        vehicle->transform().localPosition = {x, 0.5f, z};
        return vehicle;
    }

    std::unique_ptr<Engine> engine;
    Korvane::BlockGenerator* generator = nullptr;
    std::string loadError;
};

void BM_BlocksPlaced(benchmark::State& state) {
    auto scene = std::make_unique<Scene>();
    if (!scene->generator) return state.SkipWithError(scene->loadError.c_str());
    scene->generator->StartInfiniteGeneration(999);
    int placed = 0;
    for (auto _ : state) {
        if (placed == BLOCKS_PER_SCENE) {
            state.PauseTiming();
            scene = std::make_unique<Scene>();
            scene->generator->StartInfiniteGeneration(999);
            placed = 0;
            state.ResumeTiming();
        }
        scene->generator->GenerateNewBlock({0, 0, 100.0f * static_cast<float>(placed++)});
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("generator, City");
}
BENCHMARK(BM_BlocksPlaced)->Unit(benchmark::kMicrosecond);

void BM_InstantiateVariantDirectly(benchmark::State& state) {
    auto scene = std::make_unique<Scene>();
    auto prefab = PrefabLibrary::Default().Load(CITY_VARIANT);
    if (!prefab) return state.SkipWithError(prefab.Error().c_str());
    int placed = 0;
    for (auto _ : state) {
        if (placed == BLOCKS_PER_SCENE) {
            state.PauseTiming();
            scene = std::make_unique<Scene>();
            placed = 0;
            state.ResumeTiming();
        }
        GameObject* block = Instantiate(*prefab.Value());
        block->transform().localPosition = {0, 0, 100.0f * static_cast<float>(placed++)};
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("baseline: one City variant");
}
BENCHMARK(BM_InstantiateVariantDirectly)->Unit(benchmark::kMicrosecond);

/// range(0): 1 with the generator running, 0 with it stopped after the same warm-up.
void BM_RaceFrameWithTwoVehicles(benchmark::State& state) {
    Scene scene;
    if (!scene.generator) return state.SkipWithError(scene.loadError.c_str());
    std::vector<GameObject*> vehicles = {scene.AddVehicle(-2, 0), scene.AddVehicle(2, -15)};
    scene.generator->StartInfiniteGeneration(999);
    auto drive = [&] {
        for (size_t i = 0; i < vehicles.size(); ++i)
            vehicles[i]->transform().localPosition.z += RACE_SPEED * static_cast<float>(FRAME);
    };
    // A race a minute in: the road is built ahead and trimmed behind.
    for (int frame = 0; frame < 3600; ++frame) {
        drive();
        scene.engine->Tick(FRAME);
    }
    if (state.range(0) == 0) scene.generator->StopBlockGeneration();
    FrameProfiler& profiler = FrameProfiler::Get();
    profiler.Reset();
    profiler.Enable(true);
    for (auto _ : state) {
        drive();
        scene.engine->Tick(FRAME);
    }
    profiler.Enable(false);
    for (const FrameProfiler::Stats& stats : profiler.Report()) {
        if (stats.name == std::string("BlockGenerator::CheckForBlockRequirment")) {
            state.counters["check_mean_us"] = stats.meanMs * 1000;
            state.counters["check_p99_us"] = stats.p99Ms * 1000;
            state.counters["check_max_us"] = stats.maxMs * 1000;
        }
    }
    state.counters["blocks_alive"] = static_cast<double>(scene.generator->generatedVBlocks.size());
    state.SetLabel(state.range(0) ? "generator running" : "baseline: generator stopped");
}
BENCHMARK(BM_RaceFrameWithTwoVehicles)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

constexpr const char* CITY_VERGE = "themes/City/CityVergeChunk.json";
constexpr float VERGE_LENGTH = 30;  ///< units along z of one verge chunk
constexpr int VERGE_CHUNKS = 8;

/// range(0): 1 moves the camera one chunk length a frame, so every frame recycles a chunk; 0
/// moves it by a hair, so none does.
void BM_ChunkRecycleFrame(benchmark::State& state) {
    Scene scene;
    auto* verge = GameObject::Create(*scene.engine, scene.engine->scenes.ActiveScene(), "Verge");
    for (int i = 0; i < VERGE_CHUNKS; ++i) {
        auto chunk = Instantiate(std::string_view(CITY_VERGE), &verge->transform());
        if (!chunk) return state.SkipWithError(chunk.Error().c_str());
        chunk.Value()->transform().localPosition = {0, 0, VERGE_LENGTH * static_cast<float>(i)};
    }
    auto* controller = verge->AddComponent<Korvane::ChunkController>();
    auto* camera = GameObject::Create(*scene.engine, scene.engine->scenes.ActiveScene(), "Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    camera->transform().localPosition = {0, 4, 1};
    scene.engine->Tick(FRAME);  // the chunks start and lay out their rows
    const float step = state.range(0) ? VERGE_LENGTH : 1e-4f;
    FrameProfiler& profiler = FrameProfiler::Get();
    profiler.Reset();
    profiler.Enable(true);
    for (auto _ : state) {
        camera->transform().localPosition.z += step;
        scene.engine->Tick(FRAME);
    }
    profiler.Enable(false);
    for (const FrameProfiler::Stats& stats : profiler.Report()) {
        if (stats.name == std::string("ChunkController::OnLateUpdate")) {
            state.counters["late_mean_us"] = stats.meanMs * 1000;
            state.counters["late_p99_us"] = stats.p99Ms * 1000;
        }
        if (stats.name == std::string("ChunkController::OnUpdate"))
            state.counters["check_mean_us"] = stats.meanMs * 1000;
    }
    state.counters["chunks"] = static_cast<double>(controller->chunks.size());
    state.SetLabel(state.range(0) ? "one chunk recycled a frame" : "baseline: none recycled");
}
BENCHMARK(BM_ChunkRecycleFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
