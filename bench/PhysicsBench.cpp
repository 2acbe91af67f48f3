// A fixed step of a 30-block road (30 deck boxes, or one deck of 60 triangles; with or without
// a pass-through trigger per block) with two dynamic bodies driving along it, beside a bare
// Bullet world of the same shapes stepped directly; and 1,000 ray casts (the stuck-vehicle
// check) and 1,000 box casts (the respawn search) against the road.
#include "platform/engine/Engine.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using namespace platform;

// With 100 units per block the road runs from z = 0 to z = 3000.
constexpr int BLOCKS = 30;
constexpr float BLOCK_LENGTH = 100;  ///< units
constexpr float STEP = 0.02f;        ///< seconds
constexpr int ROAD_LAYER = 8;
constexpr int CASTS = 1000;

// Owns an engine and the road in it. The car pointers refer to components living in that engine,
// so they are valid only as long as this object.
class Road {
public:
    Road(bool mesh, bool triggers) {
        engine.MakeCurrent();
        // Equal to the time passed to Tick, so that one Tick advances physics by one fixed step.
        engine.time.fixedDeltaTime = STEP;
        Scene& scene = engine.scenes.ActiveScene();
        if (mesh) {
            auto* deck = GameObject::Create(engine, scene, "Deck");
            deck->layer = ROAD_LAYER;
            auto* collider = deck->AddComponent<MeshCollider>();
            // Quads are placed by their centres: the first at z = 50, the last at z = 2950, which
            // covers 0 to 3000 without gaps. Two triangles per quad make 60.
            for (int i = 0; i < BLOCKS; ++i)
                collider->AddQuad({0, 0, BLOCK_LENGTH * (static_cast<float>(i) + 0.5f)}, 10,
                                  BLOCK_LENGTH);
        }
        for (int i = 0; i < BLOCKS; ++i) {
            auto* block = GameObject::Create(engine, scene, "Block");
            // A block's origin is its near end, so its boxes are shifted by half a length: block 2
            // starts at 200 and its deck, centred at 250, covers 200 to 300.
            block->transform().localPosition = {0, 0, BLOCK_LENGTH * static_cast<float>(i)};
            if (!mesh) {
                auto* deck = GameObject::Create("Deck", &block->transform());
                deck->layer = ROAD_LAYER;
                auto* box = deck->AddComponent<BoxCollider>();
                box->size = {10, 1, BLOCK_LENGTH};
                // A box 1 high centred at -0.5 has its top at y = 0, level with the mesh deck, so
                // cars and casts meet the same surface in both variants.
                box->center = {0, -0.5f, BLOCK_LENGTH / 2};
            }
            if (triggers) {
                auto* pass = block->AddComponent<BoxCollider>();
                pass->isTrigger = true;
                pass->size = {10, 6, BLOCK_LENGTH};
                // Spans y = 0 to 6 above the deck, so the cars drive through the triggers and keep
                // entering and leaving them.
                pass->center = {0, 3, BLOCK_LENGTH / 2};
            }
        }
        // The cars cover x from -3 to -1 and from 1 to 3, so they stay apart and well inside the
        // deck's edges at -5 and 5. At y = 0.5 a car 1 high just touches the deck.
        for (float x : {-2.0f, 2.0f}) {
            auto* car = GameObject::Create(engine, scene, "Car");
            car->transform().localPosition = {x, 0.5f, 5};
            car->AddComponent<BoxCollider>()->size = {2, 1, 4};
            cars.push_back(car->AddComponent<Rigidbody>());
        }
        // One simulated second, 50 steps of 0.02 s, spent before any timing starts.
        for (int i = 0; i < 50; ++i)
            engine.Tick(STEP);  // settled on the deck
    }

    // Called before each measured step. A car past z = 2900, the start of the last block, goes
    // back to z = 5, so it never runs off the road. At 30 units per second it moves 0.6 units a
    // step, about 4,825 steps per lap. The vertical speed is kept, leaving gravity and contact to
    // the physics.
    void Drive() {
        for (Rigidbody* car : cars) {
            if (car->position().z > BLOCK_LENGTH * (BLOCKS - 1))
                car->transform().SetPosition({car->position().x, 0.5f, 5});
            car->SetVelocity({0, car->velocity().y, 30});
        }
    }

    Engine engine;
    std::vector<Rigidbody*> cars;
};

void BM_FixedStepOfTheRoad(benchmark::State& state) {
    Road road(state.range(0) == 1, state.range(1) == 1);
    FrameProfiler& profiler = FrameProfiler::Get();
    // Comes after the road is built, so the settling ticks do not count in the means reported
    // below.
    profiler.Reset();
    profiler.Enable(true);
    for (auto _ : state) {
        road.Drive();
        road.engine.Tick(STEP);  // exactly one fixed step
    }
    profiler.Enable(false);
    // Where a step's time goes, in microseconds (the profiler's own clock reads add a little).
    for (const FrameProfiler::Stats& stats : profiler.Report()) {
        const std::string& name = stats.name;
        // The prefix "Physics::" is nine characters long, so substr(9) turns "Physics::Step" into
        // "Step" and the counter is called Step_us. The factor 1000 turns milliseconds into
        // microseconds.
        if (name == "Physics::Step" || name == "Physics::SyncIn" || name == "Physics::SyncOut" ||
            name == "Physics::Triggers")
            state.counters[name.substr(9) + "_us"] = stats.meanMs * 1000;
    }
    state.SetLabel(std::string(state.range(0) ? "mesh deck" : "box decks") +
                   (state.range(1) ? ", triggers" : ""));
}
// In each pair the first number selects the mesh deck and the second the triggers.
BENCHMARK(BM_FixedStepOfTheRoad)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// The same shapes in a Bullet world of its own, stepped directly: what our layer adds is the
// difference (transforms both ways, trigger reports, the engine's frame).
void BM_FixedStepOfABareBulletWorld(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity({0, -9.81f, 0});
    // Bullet takes half extents, so this is the 10 by 1 by 100 deck, and the next shape is the 2
    // by 1 by 4 car.
    btBoxShape deckShape({5, 0.5f, BLOCK_LENGTH / 2});
    btBoxShape carShape({1, 0.5f, 2});
    // Bullet's world does not own its bodies; this vector does.
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < BLOCKS; ++i) {
        // A mass of 0 makes the body static, so the deck carries the cars without moving.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &deckShape);
        info.m_startWorldTransform.setOrigin(
            {0, -0.5f, BLOCK_LENGTH * (static_cast<float>(i) + 0.5f)});
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    std::array<btRigidBody*, 2> cars{};
    btVector3 inertia;
    carShape.calculateLocalInertia(1, inertia);
    for (int i = 0; i < 2; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &carShape, inertia);
        info.m_startWorldTransform.setOrigin({i ? 2.0f : -2.0f, 0.5f, 5});
        bodies.push_back(std::make_unique<btRigidBody>(info));
        cars[static_cast<size_t>(i)] = bodies.back().get();
        // Keeps Bullet from putting a resting car to sleep, so each step simulates both cars.
        cars[static_cast<size_t>(i)]->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(cars[static_cast<size_t>(i)]);
    }
    // With 0 as the maximum number of substeps, Bullet takes one step of exactly the time passed,
    // with no accumulator or interpolation, which matches one fixed step of the engine.
    for (int i = 0; i < 50; ++i)
        world.stepSimulation(STEP, 0, STEP);
    for (auto _ : state) {
        for (btRigidBody* car : cars) {
            btTransform pose = car->getWorldTransform();
            if (pose.getOrigin().z() > BLOCK_LENGTH * (BLOCKS - 1)) {
                pose.getOrigin().setZ(5);
                car->setWorldTransform(pose);
            }
            car->setLinearVelocity({0, car->getLinearVelocity().y(), 30});
        }
        world.stepSimulation(STEP, 0, STEP);
    }
    // The bodies are destroyed before the world, being declared after it, so they are taken out of
    // it first.
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
}
BENCHMARK(BM_FixedStepOfABareBulletWorld)->Unit(benchmark::kMicrosecond);

// A small generator with a fixed start value, so the box and mesh decks are tested with the same
// origins. Unsigned overflow wraps by definition, and the shift drops the low bits, which repeat
// after short cycles in such a generator.
std::vector<Vector3> CastOrigins() {
    std::vector<Vector3> origins;
    uint32_t x = 12345;
    auto next = [&x] { return (x = x * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < CASTS; ++i) {
        // Gives -6.00 to 5.99 in steps of 0.01. The deck ends at -5 and 5, so about one origin in
        // six lies beside it.
        const float across = static_cast<float>(next() % 1200) / 100.0f - 6;  // some miss
        // The remainder runs from 0 to 2999 and the scaling by 100 / 100 leaves it unchanged, so
        // origins cover the whole road in steps of one unit.
        const float along = static_cast<float>(next() % (BLOCKS * 100)) * BLOCK_LENGTH / 100;
        origins.push_back({across, 1, along});
    }
    return origins;
}

void BM_ThousandRaycasts(benchmark::State& state) {
    Road road(state.range(0) == 1, true);
    const std::vector<Vector3> origins = CastOrigins();
    const uint32_t mask = Layers::MaskOf(ROAD_LAYER);
    int hits = 0;
    for (auto _ : state) {
        // Reset per iteration, so the counter shows the hits of one round of 1,000 casts and not a
        // running total. The casts start at y = 1 and reach y = -1, crossing the deck's surface at
        // 0.
        hits = 0;
        for (const Vector3& origin : origins)
            hits += Physics::Raycast(road.engine, origin, {0, -1, 0}, 2, mask) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * CASTS);
    state.SetLabel(state.range(0) ? "mesh deck" : "box decks");
}
BENCHMARK(BM_ThousandRaycasts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ThousandBoxCasts(benchmark::State& state) {
    Road road(state.range(0) == 1, true);
    std::vector<Vector3> origins = CastOrigins();
    // Lifts the origins high above the cars and triggers; a cast of 50 units from y = 40 reaches
    // down to -10, past the deck.
    for (Vector3& origin : origins)
        origin.y = 40;
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        // No layer mask is passed here, unlike in the ray casts, so the search is not narrowed to
        // the road's layer by this call.
        for (const Vector3& origin : origins)
            hits += Physics::BoxCast(road.engine, origin, {1, 1, 2}, {0, -1, 0},
                                     Quaternion::Identity(), 50)
                        ? 1
                        : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * CASTS);
    state.SetLabel(state.range(0) ? "mesh deck" : "box decks");
}
BENCHMARK(BM_ThousandBoxCasts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
