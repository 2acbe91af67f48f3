// A rendered frame at 720x1280 offscreen (SDL's offscreen driver, so it runs with no display):
// the sample scene's menu screen, and a road of 30 blocks with two vehicles seen by a camera
// behind them, with sky and fog, under a HUD (once under the plain sky colour, once under a
// gradient sky material as the race themes have). Each iteration is one engine frame (layout,
// the scene, the UI) with glFinish inside the timed region: without it the offscreen driver
// would return before the GPU (llvmpipe's threads) is done. Counters: p50 and p95 of the wall
// time, cpu_ms (the process's CPU time per frame, llvmpipe's threads included: the work, less
// disturbed than the wall time by other programs on the same cores) and cpus (the cores this
// process may run on). KORVANE_BENCH_CAPTURE=file.png writes the last frame as a picture.
//
// The budget's conditions: `LP_NUM_THREADS=2 taskset -c 0,1 build/bench/bench_render`.
// Measured so on a shared 15-core VM (load average 7 to 11 from other builds), the renderer
// before and after its fill-rate work interleaved, 4 runs each; ms, the range over the runs:
//                            before: p50 / p95 / cpu_ms        after: p50 / p95 / cpu_ms
//   BM_RoadFrame             15.1-17.6 / 28.7-29.2 / 29-32    5.0-5.3 / 5.2-5.9 / 9.5-9.8
//   BM_RoadFrameGradientSky  15.1-18.0 / 28.2-29.5 / 29-34    6.2-8.6 / 6.4-8.9 / 12-16
//   BM_MenuFrame             10.0-12.6 / 14.4-20.7 / 20-24    8.8-11.2 / 8.9-11.5 / 18-22
// In busier stretches (load 13) the cores themselves slow down: the same road frame then
// took 7-8 ms at p50 and up to 9 ms at p95, with cpu_ms up by half.
//
// The menu three ways: at rest (nothing changes, so the renderer keeps the last frame's pixels
// and draws nothing), ticking (the footer's text changes every frame: only its box is drawn
// again) and drawn whole every frame (what every menu frame cost before it kept pixels). Five
// runs, each beside the build before the change in the same minute (load 17 to 28):
//                            p95 ms over the five runs
//   BM_MenuFrame             0.049-0.060      before: 6.52 / 8.46 / 8.69 / 9.04 / 9.21
//   BM_MenuFrameTicking      0.30-1.36
//   BM_MenuFrameDrawnWhole   5.95-9.10
#include "bench/FrameCounters.h"
#include "core/GameComponents.h"
#include "platform/device/Connectivity.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/SceneFiles.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiSystem.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using namespace platform;
using Korvane::Bench::FramePercentiles;
using Korvane::Bench::ProcessCpuMs;

constexpr int ROAD_BLOCKS = 30;
constexpr float BLOCK_LENGTH = 20;  ///< metres

/// Ticks one frame per iteration (after `prepare`, untimed) and times it to the end of the
/// GPU's work.
void TimeFrames(benchmark::State& state, Simulation& sim, GlRenderer& renderer,
                const std::function<void()>& prepare = {}) {
    std::vector<double> ms;
    const double cpuStart = ProcessCpuMs();
    for (auto _ : state) {
        if (prepare) prepare();
        const auto start = std::chrono::steady_clock::now();
        sim.Step();
        renderer.Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // Includes the untimed preparation, which is a few assignments.
    if (!ms.empty())
        state.counters["cpu_ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(ms.size());
    FramePercentiles(state, ms);
    if (const char* file = std::getenv("KORVANE_BENCH_CAPTURE")) renderer.Capture(file);
}

std::unique_ptr<GlRenderer> Offscreen(Engine& engine, UiSystem& ui, benchmark::State& state,
                                      bool keepUnchanged = true) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GlRenderer::Options options;
    options.offscreen = true;
    options.keepUnchangedPixels = keepUnchanged;
    auto renderer = std::make_unique<GlRenderer>(engine, ui, options);
    if (!renderer->ok()) {
        state.SkipWithError(("no renderer: " + renderer->error()).c_str());
        return nullptr;
    }
    return renderer;
}

enum class MenuLoad {
    AT_REST,  ///< nothing changes, as a menu waiting for a touch
    TICKING,  ///< the footer's text changes every frame, as a clock would
    WHOLE,    ///< at rest, but every frame drawn whole (what each frame cost before)
};

void MenuFrames(benchmark::State& state, MenuLoad load) {
    RegisterPlatformComponents();
    Korvane::RegisterGameComponents();
    Simulation sim;
    UiSystem ui(sim.engine());
    Connectivity network{ServerEndpoint{}};
    Connectivity::SetCurrent(&network);
    auto renderer = Offscreen(sim.engine(), ui, state, load != MenuLoad::WHOLE);
    if (!renderer) return;
    if (!SceneFiles::Register(sim.engine(), "UiSample")) {
        state.SkipWithError("the sample scene does not load");
        return;
    }
    sim.engine().scenes.LoadScene("UiSample");
    sim.Step(3);
    GameObject* footer = GameObject::Find("Footer");
    Text* clock = footer ? footer->GetComponentInChildren<Text>() : nullptr;
    if (load == MenuLoad::TICKING && !clock) return state.SkipWithError("no footer text");
    int tick = 0;
    TimeFrames(state, sim, *renderer, [&] {
        if (load == MenuLoad::TICKING)
            clock->text = fmt::format("00:{:02}.{}", tick / 10 % 60, tick % 10);
        ++tick;
    });
    state.counters["uiItems"] = static_cast<double>(ui.drawList().ItemCount());
    state.counters["kept"] = static_cast<double>(renderer->framesKeptUnchanged());
    state.counters["partial"] = static_cast<double>(renderer->framesDrawnInPart());
    Connectivity::SetCurrent(nullptr);
}

void BM_MenuFrame(benchmark::State& state) {
    MenuFrames(state, MenuLoad::AT_REST);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_MenuFrameTicking(benchmark::State& state) {
    MenuFrames(state, MenuLoad::TICKING);
}
BENCHMARK(BM_MenuFrameTicking)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_MenuFrameDrawnWhole(benchmark::State& state) {
    MenuFrames(state, MenuLoad::WHOLE);
}
BENCHMARK(BM_MenuFrameDrawnWhole)->Unit(benchmark::kMillisecond)->Iterations(200);

MeshRenderer* Part(const std::string& name, Transform* parent, PrimitiveShape shape, Vector3 at,
                   Vector3 size, Color color) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform().localPosition = at;
    auto* mesh = object->AddComponent<MeshRenderer>();
    mesh->shape = shape;
    mesh->size = size;
    mesh->color = color;
    return mesh;
}

GameObject* Vehicle(const std::string& name, Vector3 at, Color body) {
    GameObject* car = GameObject::Create(name);
    car->transform().localPosition = at;
    Part("Body", &car->transform(), PrimitiveShape::Box, {0, 0.6f, 0}, {1.8f, 0.6f, 4.2f}, body);
    Part("Cabin", &car->transform(), PrimitiveShape::Box, {0, 1.15f, -0.3f}, {1.5f, 0.5f, 2},
         {0.1f, 0.1f, 0.15f});
    for (int i = 0; i < 4; ++i) {
        MeshRenderer* wheel = Part("Wheel", &car->transform(), PrimitiveShape::Cylinder,
                                   {i % 2 ? 0.95f : -0.95f, 0.35f, i / 2 ? 1.4f : -1.4f},
                                   {0.7f, 0.3f, 0.7f}, {0.05f, 0.05f, 0.05f});
        wheel->transform().localRotation = Quaternion::Euler(0, 0, 90);
    }
    return car;
}

/// A race HUD's worth of UI over the road: the timer, the progress bar, rank and pedals.
void Hud() {
    GameObject* canvasObject = GameObject::Create("Hud");
    canvasObject->AddComponent<Canvas>();
    auto place = [&](const std::string& name, Vector2 center, Vector2 size) {
        GameObject* object = GameObject::Create(name, &canvasObject->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = center;
        rect->sizeDelta = size;
        return object;
    };
    auto* timer = place("Timer", {360, 1210}, {300, 80})->AddComponent<Text>();
    timer->text = "01:58";
    timer->fontSize = 56;
    timer->style = "title";
    timer->alignment = TextAnchor::MiddleCenter;
    auto* bar = place("Progress", {360, 1140}, {600, 24})->AddComponent<Image>();
    bar->style = "progress";
    bar->type = ImageType::Filled;
    bar->fillAmount = 0.4f;
    for (int i = 0; i < 2; ++i) {
        auto* pedal =
            place(i ? "Gas" : "Brake", {i ? 600.f : 120.f, 140}, {180, 180})->AddComponent<Image>();
        pedal->style = "secondaryButton";
    }
    auto* rank = place("Rank", {120, 1210}, {160, 80})->AddComponent<Text>();
    rank->text = "<color=#FFC83D>1</color>/2";
    rank->fontSize = 48;
    rank->style = "title";
}

/// The road, the vehicles driving on and the camera following them, under `sky` (null: the
/// plain sky colour).
void RoadFrames(benchmark::State& state, Material* sky) {
    RegisterPlatformComponents();
    Simulation sim;
    UiSystem ui(sim.engine());
    auto renderer = Offscreen(sim.engine(), ui, state);
    if (!renderer) return;
    RenderSettings::Reset();
    RenderSettings::Current().skybox = sky;
    for (int i = 0; i < ROAD_BLOCKS; ++i) {
        const float z = BLOCK_LENGTH * static_cast<float>(i);
        Part("Deck", nullptr, PrimitiveShape::Box, {0, -0.25f, z}, {12, 0.5f, BLOCK_LENGTH},
             i % 2 ? Color{0.22f, 0.23f, 0.26f} : Color{0.25f, 0.26f, 0.29f});
        Part("KerbL", nullptr, PrimitiveShape::Box, {-6.25f, 0.1f, z}, {0.5f, 0.4f, BLOCK_LENGTH},
             {0.9f, 0.2f, 0.2f});
        Part("KerbR", nullptr, PrimitiveShape::Box, {6.25f, 0.1f, z}, {0.5f, 0.4f, BLOCK_LENGTH},
             {0.95f, 0.95f, 0.95f});
    }
    Part("Ground", nullptr, PrimitiveShape::Plane, {0, -0.5f, 300}, {800, 1, 800},
         {0.3f, 0.55f, 0.3f});
    GameObject* player = Vehicle("Player", {-2.5f, 0, 20}, {1, 0.48f, 0.1f});
    GameObject* rival = Vehicle("Rival", {2.5f, 0, 28}, {0.18f, 0.33f, 0.77f});
    GameObject* eye = GameObject::Create("Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<Camera>();
    Hud();
    float z = 20;
    TimeFrames(state, sim, *renderer, [&] {
        // The vehicles drive on and the camera follows, so every frame differs.
        z += 0.5f;
        player->transform().localPosition = {-2.5f, 0, z};
        rival->transform().localPosition = {2.5f, 0, z + 8};
        eye->transform().localPosition = {-2.5f, 4, z - 9};
        eye->transform().localRotation = Quaternion::Euler(12, 0, 0);
    });
    state.counters["meshes"] = renderer->meshesDrawn();
    RenderSettings::Reset();
}

void BM_RoadFrame(benchmark::State& state) {
    RoadFrames(state, nullptr);
}
BENCHMARK(BM_RoadFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_RoadFrameGradientSky(benchmark::State& state) {
    // The city theme's sky colours, made here so the figure does not move with data/.
    Material& sky = MaterialLibrary::Create("Materials/BenchSky");
    sky.colors["_SkyTint"] = {0x6F / 255.f, 0x8F / 255.f, 0xB0 / 255.f};
    sky.colors["_GroundColor"] = {0xC9 / 255.f, 0xCE / 255.f, 0xD6 / 255.f};
    RoadFrames(state, &sky);
}
BENCHMARK(BM_RoadFrameGradientSky)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
