// A fixed step of a 30-block road (one deck box per block, a pass-through trigger per block)
// with two vehicles driven by AutoDriver along it: two cars, or a car and a bike. Beside it
// the same road with two plain boxes pushed along (what the vehicles add is the difference).
// Counters give the mean microseconds of the physics step and of each controller's fixed
// update, from the frame profiler.
#include "platform/engine/Engine.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/AutoDriver.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

constexpr int BLOCKS = 30;
constexpr float BLOCK_LENGTH = 100;  ///< metres
constexpr float STEP = 0.02f;        ///< seconds
constexpr int ROAD_LAYER = 8;

enum class Pair { TwoCars, CarAndBike, TwoBoxes };

class Race {
public:
    explicit Race(Pair pair) {
        engine.MakeCurrent();
        engine.time.fixedDeltaTime = STEP;
        Scene& scene = engine.scenes.ActiveScene();
        for (int i = 0; i < BLOCKS; ++i) {
            auto* block = GameObject::Create(engine, scene, "Block");
            block->transform().localPosition = {0, 0, BLOCK_LENGTH * static_cast<float>(i)};
            auto* deck = GameObject::Create("Deck", &block->transform());
            deck->layer = ROAD_LAYER;
            auto* box = deck->AddComponent<BoxCollider>();
            box->size = {10, 1, BLOCK_LENGTH};
            box->center = {0, -0.5f, BLOCK_LENGTH / 2};
            auto* pass = block->AddComponent<BoxCollider>();
            pass->isTrigger = true;
            pass->size = {10, 6, BLOCK_LENGTH};
            pass->center = {0, 3, BLOCK_LENGTH / 2};
        }
        for (int i = 0; i < 2; ++i) {
            const bool bike = pair == Pair::CarAndBike && i == 1;
            auto* v = GameObject::Create(engine, scene, bike ? "Bike" : "Car");
            v->transform().localPosition = {i ? 2.0f : -2.0f, 1, 5};
            auto* box = v->AddComponent<BoxCollider>();
            box->size = bike ? Vector3{0.4f, 0.8f, 1.8f} : Vector3{1.8f, 0.6f, 4};
            box->center = {0, 0.3f, 0};
            if (pair == Pair::TwoBoxes) {
                boxes.push_back(v->AddComponent<Rigidbody>());
                continue;
            }
            if (bike)
                v->AddComponent<BikeController>()->roadLayers = Layers::MaskOf(ROAD_LAYER);
            else
                v->AddComponent<CarController>()->groundLayers = Layers::MaskOf(ROAD_LAYER);
            auto* driver = v->AddComponent<AutoDriver>();
            driver->useFixedCenter = true;
            driver->centerX = i ? 2.0f : -2.0f;
            vehicles.push_back(v);
        }
        for (int i = 0; i < 100; ++i)
            engine.Tick(STEP);  // settled and under way
    }

    void Recycle() {
        // Back to the start before the road ends, so every measured step is on the road.
        for (GameObject* v : vehicles)
            if (v->transform().position().z > BLOCK_LENGTH * (BLOCKS - 2)) {
                v->transform().SetPosition({v->transform().position().x, 1, 5});
                v->GetComponent<Rigidbody>()->SetVelocity({});
            }
        for (Rigidbody* box : boxes) {
            if (box->position().z > BLOCK_LENGTH * (BLOCKS - 2))
                box->transform().SetPosition({box->position().x, 0.5f, 5});
            box->SetVelocity({0, box->velocity().y, 28});
        }
    }

    Engine engine;
    std::vector<GameObject*> vehicles;
    std::vector<Rigidbody*> boxes;
};

void BM_FixedStepWithTwoVehicles(benchmark::State& state) {
    const auto pair = static_cast<Pair>(state.range(0));
    Race race(pair);
    FrameProfiler& profiler = FrameProfiler::Get();
    profiler.Reset();
    profiler.Enable(true);
    for (auto _ : state) {
        race.Recycle();
        race.engine.Tick(STEP);  // exactly one fixed step
    }
    profiler.Enable(false);
    for (const FrameProfiler::Stats& stats : profiler.Report()) {
        const std::string& name = stats.name;
        if (name == "Physics::Step" || name == "CarController::FixedUpdate" ||
            name == "BikeController::FixedUpdate" || name == "AutoDriver::FixedUpdate")
            state.counters[name + "_us"] = stats.meanMs * 1000;
    }
    state.SetLabel(pair == Pair::TwoCars      ? "two cars"
                   : pair == Pair::CarAndBike ? "car and bike"
                                              : "two plain boxes");
}
BENCHMARK(BM_FixedStepWithTwoVehicles)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
