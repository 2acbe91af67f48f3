// The widget tree: instantiating a 200-widget screen from its layout file, and one frame of
// the UI (layout of every canvas and the hit test of one pointer event) of a tree of ten such
// screens, two of them shown (a screen and a popup, as in play) or all ten, beside the layout
// of one screen alone and a whole tap (down and up, each against a fresh layout).
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/PrefabLibrary.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/UiRaycaster.h"
#include "platform/widgets/UiSystem.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

// The other 20 are Screen, Content, Title, List and Continue, then Volume with its two children,
// then four fields of three objects each: 5 + 3 + 12. The benchmark names carry the 200 too, so a
// change here or in ScreenTemplate makes them untrue.
constexpr int ROWS = 36;  ///< 5 objects each; with the other 20 objects, 200 in all

std::string Rect(float x, float y, float w, float h) {
    return fmt::format(
        R"({{"type": "RectTransform", "anchoredPosition": [{}, {}], "sizeDelta": [{}, {}]}})", x, y,
        w, h);
}

// The InputField names its text and hint by a path that starts below the screen's root, so
// Content, Field{0}, Text and Hint must match the object names built here and in ScreenTemplate.
// Fields are 80 high and 90 apart: numbers 0 to 3 sit at 500, 410, 320 and 230.
std::string Field(int i) {
    return fmt::format(
        R"({{"name": "Field{0}", "components": [{1}, {{"type": "Image", "sprite": "ui/Field.png"}},
            {{"type": "InputField", "contentType": "Phone", "characterLimit": 10,
              "textComponent": "Content/Field{0}/Text", "placeholder": "Content/Field{0}/Hint"}}],
          "children": [{{"name": "Text", "components": [{{"type": "Text", "raycastTarget": false}}]}},
                       {{"name": "Hint", "components": [{{"type": "Text", "text": "Mobile"}}]}}]}})",
        i, Rect(0, 500 - 90.0f * i, 500, 80));
}

// The row gives no position of its own because the layout group of List places it; its four
// children carry theirs. Doubled braces come out as single JSON braces, while {0} becomes the row
// number, so row 3 reads "Race 3" and "+3".
std::string Row(int i) {
    return fmt::format(
        R"({{"name": "Row{0}", "components": [{{"type": "RectTransform"}},
            {{"type": "LayoutElement", "preferredHeight": 60}}, {{"type": "Image"}}, {{"type": "Button"}}],
          "children": [
            {{"name": "Label", "components": [{1}, {{"type": "Text", "text": "Race {0}", "raycastTarget": false}}]}},
            {{"name": "Amount", "components": [{2}, {{"type": "Text",
              "text": "<color=green>+{0}</color>", "raycastTarget": false}}]}},
            {{"name": "Icon", "components": [{3}, {{"type": "Image", "sprite": "ui/Coin.png"}}]}},
            {{"name": "Progress", "components": [{4}, {{"type": "Image", "imageType": "Filled",
              "fillAmount": 0.5}}]}}]}})",
        i, Rect(-200, 0, 200, 50), Rect(100, 0, 150, 50), Rect(250, 0, 40, 40),
        Rect(0, -25, 500, 6));
}

std::string ScreenTemplate() {
    std::string children = fmt::format(
        R"({{"name": "Title", "components": [{}, {{"type": "Text", "text": "Races", "raycastTarget": false}}]}})",
        Rect(0, 580, 600, 80));
    // Title is the first child and has no comma before it, so each piece appended from here on
    // brings its own.
    for (int i = 0; i < 4; ++i)
        children += "," + Field(i);
    std::string rows;
    for (int i = 0; i < ROWS; ++i)
        rows += (i ? "," : "") + Row(i);
    // The rows are finished JSON by now. They go in as an argument, whose braces fmt does not
    // interpret, so only the literal itself needs doubled ones. The rows ask for 36 heights of 60
    // and 35 gaps of 4, 2300 units together.
    children += fmt::format(
        R"(, {{"name": "List", "components": [{{"type": "RectTransform", "anchorMin": [0, 0],
              "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 0]}},
            {{"type": "VerticalLayoutGroup", "spacing": 4}},
            {{"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}}],
          "children": [{}]}})",
        rows);
    children += fmt::format(
        R"(, {{"name": "Volume", "components": [{}, {{"type": "Image"}},
              {{"type": "Slider", "fillRect": "Content/Volume/Fill", "handleRect": "Content/Volume/Handle"}}],
          "children": [{{"name": "Fill", "components": [{{"type": "RectTransform"}}, {{"type": "Image"}}]}},
                       {{"name": "Handle", "components": [{{"type": "RectTransform"}}, {{"type": "Image"}}]}}]}},
        {{"name": "Continue", "components": [{}, {{"type": "Image"}}, {{"type": "Button"}}]}})",
        Rect(0, 100, 400, 30), Rect(0, 0, 300, 90));
    return fmt::format(
        R"({{"name": "Screen", "components": [{{"type": "Canvas"}}],
          "children": [{{"name": "Content", "components": [{{"type": "RectTransform",
              "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}, {{"type": "CanvasGroup"}}],
            "children": [{}]}}]}})",
        children);
}

// The template is built once, on first use. The text is declared before the library because the
// loader reads it, and since statics are destroyed in reverse order it also outlives the library.
// The loader ignores the path it is given and returns the same screen for any name.
PrefabLibrary& Library() {
    static const std::string text = ScreenTemplate();
    static PrefabLibrary library(
        [](const std::string&) { return std::optional<std::string>(text); });
    return library;
}

// Component types are registered before the load because the template refers to them by name. On a
// failed load the benchmark is marked as skipped with the loader's error and the result is null,
// so each caller must return before it uses the prefab.
std::shared_ptr<const Prefab> ScreenPrefab(benchmark::State& state) {
    RegisterPlatformComponents();
    auto prefab = Library().Load("ui/Screen.json");
    if (!prefab) {
        state.SkipWithError(prefab.Error().c_str());
        return nullptr;
    }
    return prefab.Value();
}

void BM_InstantiateWidgetScreen200(benchmark::State& state) {
    auto prefab = ScreenPrefab(state);
    if (!prefab) return;
    Engine engine;
    for (auto _ : state) {
        GameObject* root = Instantiate(*prefab);
        benchmark::DoNotOptimize(root);
        // Removing the screen and running a frame stay outside the measured time. They happen in
        // each iteration so that screens do not pile up in the engine and change what later
        // iterations measure.
        state.PauseTiming();
        GameObject::Destroy(root);
        engine.Tick(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(prefab->ObjectCount());
}
BENCHMARK(BM_InstantiateWidgetScreen200)->Unit(benchmark::kMicrosecond);

/// Ten screens, the first `shown` of them enabled, each with a higher sorting order.
struct TenCanvases {
    // Declared before ui, which is constructed from it and therefore has to be destroyed first.
    Engine engine;
    UiSystem ui{engine, {720, 1280, false}};
    std::vector<GameObject*> screens;

    TenCanvases(const Prefab& prefab, int shown) {
        for (int i = 0; i < 10; ++i) {
            GameObject* screen = Instantiate(prefab);
            auto* canvas = screen->GetComponent<Canvas>();
            canvas->sortingOrder = i;
            // Only the Canvas component is switched off. The objects of a hidden screen stay
            // active, so with two shown the other eight are still part of the tree the UI works
            // on.
            canvas->SetEnabled(i < shown);
            screens.push_back(screen);
        }
        // One frame runs here, before the caller's loop, so first-frame work is not in the
        // measured iterations.
        engine.Tick(1.0 / 60);
    }
};

constexpr Vector2 ROW_POINT{360, 200};  ///< over a row of the list

void BM_LayoutOneWidgetScreen200(benchmark::State& state) {
    auto prefab = ScreenPrefab(state);
    if (!prefab) return;
    TenCanvases tree(*prefab, 1);
    // Screen 0 is the one with its canvas enabled. The other nine are deactivated as whole
    // objects, unlike in the frame benchmark below, where they stay active.
    for (size_t i = 1; i < tree.screens.size(); ++i)
        tree.screens[i]->SetActive(false);  // one screen in the tree, nothing else
    for (auto _ : state) {
        tree.ui.Refresh();
        benchmark::DoNotOptimize(tree.ui.drawList());
    }
    state.counters["drawn"] = static_cast<double>(tree.ui.drawList().ItemCount());
}
BENCHMARK(BM_LayoutOneWidgetScreen200)->Unit(benchmark::kMicrosecond);

void BM_UiFrameTenCanvases(benchmark::State& state) {
    auto prefab = ScreenPrefab(state);
    if (!prefab) return;
    TenCanvases tree(*prefab, static_cast<int>(state.range(0)));
    // Kept outside the loop so that the last hit can be checked afterwards: a raycast that finds
    // nothing would time a different path, and the run is then reported as an error.
    GameObject* hitObject = nullptr;
    for (auto _ : state) {
        tree.ui.Refresh();
        auto hit = UiRaycaster::Raycast(tree.ui.drawList(), ROW_POINT);
        hitObject = hit ? hit->object : nullptr;
        benchmark::DoNotOptimize(hitObject);
    }
    if (!hitObject) state.SkipWithError("the pointer hit nothing");
    // All ten screens count here, 10 × 200 = 2000 objects whatever the argument, while the drawn
    // count is read from the draw list of the last refresh.
    state.counters["objects"] = 10.0 * static_cast<double>(prefab->ObjectCount());
    state.counters["drawn"] = static_cast<double>(tree.ui.drawList().ItemCount());
}
BENCHMARK(BM_UiFrameTenCanvases)->Arg(2)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_TapOnARowTenCanvases(benchmark::State& state) {
    auto prefab = ScreenPrefab(state);
    if (!prefab) return;
    TenCanvases tree(*prefab, 2);
    int clicks = 0;
    // With two screens shown, number 1 has the higher sorting order. Only its buttons are
    // subscribed, so a tap that reached screen 0 instead would leave the count at zero and fail
    // the check below.
    GameObject* top = tree.screens[1];
    for (auto* button : top->GetComponentsInChildren<Button>())
        button->onClick.Subscribe([&clicks] { ++clicks; });
    for (auto _ : state)
        tree.ui.input().Tap(ROW_POINT);
    if (clicks == 0) state.SkipWithError("the tap clicked nothing");
    state.counters["clicks"] = clicks;
}
BENCHMARK(BM_TapOnARowTenCanvases)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
