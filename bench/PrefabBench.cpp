// Instantiating a 200-object template with 3 components each (2 references per object):
// parsed once, instantiated many times, beside the same tree built by hand in code, and
// beside parsing and validating the file, beside a bare JSON parse of the same text.
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Vector3.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/PrefabLibrary.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

namespace {

using namespace platform;

// Times one 200-object tree being made in two ways, and the cost of reading its template text.
// ScreenTemplate writes the JSON, and Library hands that text to a PrefabLibrary from memory, so
// no disk access enters the figures. BuildByHand makes a tree of the same shape and component
// values through direct engine calls; a change to the shape, the fields or their values has to be
// made on both sides or the comparison stops being like for like. RunInstantiations holds the
// timing loop that both ways share.
class BenchLabel : public Component {
public:
    std::string text;
    Color color;
    int order = 0;
};

class BenchMotion : public Component {
public:
    float speed = 0;
    Vector3 offset;
    bool loop = false;
};

class BenchLinks : public Component {
public:
    BenchLabel* label = nullptr;
    Transform* parent = nullptr;
};

KV_REGISTER_COMPONENT(BenchLabel, f.Field("text", &BenchLabel::text),
                      f.Field("color", &BenchLabel::color), f.Field("order", &BenchLabel::order));
KV_REGISTER_COMPONENT(BenchMotion, f.Field("speed", &BenchMotion::speed),
                      f.Field("offset", &BenchMotion::offset), f.Field("loop", &BenchMotion::loop));
KV_REGISTER_COMPONENT(BenchLinks, f.Field("label", &BenchLinks::label),
                      f.Field("parent", &BenchLinks::parent));

constexpr int PANELS = 10;
// Changing this or PANELS also means changing the fixed counters in RunInstantiations.
constexpr int ITEMS = 189;  ///< 1 root + 10 panels + 189 items = 200 objects

// The first nine panels take 189 / 9 = 21 items each and the last takes what the division leaves,
// here 189 - 9 * 21 = 0, so Panel9 has an empty child list. Taking the remainder there keeps the
// total at ITEMS for other values too.
int ItemsIn(int panel) {
    return panel < PANELS - 1 ? ITEMS / (PANELS - 1)
                              : ITEMS - (PANELS - 1) * (ITEMS / (PANELS - 1));
}

// Paths leave out the root: Item3 of Panel0 has the path Panel0/Item3 and the parent path Panel0.
// The doubled braces are fmt's escape for literal JSON braces.
std::string Components(const std::string& path, const std::string& parentPath, int n) {
    return fmt::format(
        R"([{{"type": "BenchLabel", "text": "item {0}", "color": "#FF8000", "order": {0}}},
            {{"type": "BenchMotion", "speed": 1.5, "offset": [0, {0}, 0], "loop": true}},
            {{"type": "BenchLinks", "label": "{1}", "parent": "{2}"}}])",
        n, path, parentPath);
}

std::string ScreenTemplate() {
    std::string panels;
    int n = 0;
    for (int p = 0; p < PANELS; ++p) {
        const std::string panel = fmt::format("Panel{}", p);
        std::string items;
        for (int i = 0; i < ItemsIn(p); ++i) {
            const std::string item = fmt::format("Item{}", i);
            // The comma goes before each item but the first, as JSON allows none after the last.
            items += fmt::format(R"({}{{"name": "{}", "components": {}}})", i ? "," : "", item,
                                 Components(panel + "/" + item, panel, ++n));
        }
        // A panel takes its number after its items: Panel0's items are 1 to 21 and the panel
        // itself is 22.
        panels += fmt::format(R"({}{{"name": "{}", "components": {}, "children": [{}]}})",
                              p ? "," : "", panel, Components(panel, "", ++n), items);
    }
    return fmt::format(R"({{"name": "Screen", "components": {}, "children": [{}]}})",
                       Components("", "", 0), panels);
}

PrefabLibrary& Library() {
    // Static because the loader below reads it without capturing it, on whichever later call it
    // runs.
    static const std::string text = ScreenTemplate();
    // The loader ignores the path it is given, so any name yields this one template.
    static PrefabLibrary library(
        [](const std::string&) { return std::optional<std::string>(text); });
    return library;
}

// Hands the new label back through the reference. The label is made before the links, which point
// to the one on their own object.
void AddComponents(GameObject& object, BenchLabel*& label, Transform* parent, int n) {
    label = object.AddComponent<BenchLabel>();
    label->text = fmt::format("item {}", n);
    label->color = {1, 128 / 255.0f, 0, 1};
    label->order = n;
    auto* motion = object.AddComponent<BenchMotion>();
    motion->speed = 1.5f;
    motion->offset = {0, static_cast<float>(n), 0};
    motion->loop = true;
    auto* links = object.AddComponent<BenchLinks>();
    links->label = label;
    links->parent = parent;
}

GameObject* BuildByHand(Engine& engine) {
    Engine::ConstructionScope scope(engine);
    GameObject* root = GameObject::Create("Screen");
    BenchLabel* label = nullptr;
    // The root has no parent object, so its parent link is its own transform.
    AddComponents(*root, label, &root->transform(), 0);
    int n = 0;
    for (int p = 0; p < PANELS; ++p) {
        // A panel has to exist before its items can be attached to it, so it takes its number
        // first.
        GameObject* panel = GameObject::Create(fmt::format("Panel{}", p), &root->transform());
        AddComponents(*panel, label, &root->transform(), ++n);
        for (int i = 0; i < ItemsIn(p); ++i) {
            GameObject* item = GameObject::Create(fmt::format("Item{}", i), &panel->transform());
            AddComponents(*item, label, &panel->transform(), ++n);
        }
    }
    return root;
}

template <typename Make>
void RunInstantiations(benchmark::State& state, Make make) {
    Engine engine;
    for (auto _ : state) {
        GameObject* root = make(engine);
        benchmark::DoNotOptimize(root);
        // Teardown runs with the timer paused, leaving only the call to make in the measured time.
        state.PauseTiming();
        GameObject::Destroy(root);
        engine.Tick(1.0 / 60);
        state.ResumeTiming();
    }
    // Fixed figures, not counted from the tree: 200 objects with 3 components each make 600.
    state.counters["objects"] = 200;
    state.counters["components"] = 600;
}

void BM_InstantiateTemplate200(benchmark::State& state) {
    // Loaded before the timing loop, so parsing is not part of the instantiation figure.
    auto prefab = Library().Load("ui/Screen.json");
    if (!prefab) {
        state.SkipWithError(prefab.Error().c_str());
        return;
    }
    RunInstantiations(state, [&](Engine&) { return Instantiate(*prefab.Value()); });
}
BENCHMARK(BM_InstantiateTemplate200)->Unit(benchmark::kMicrosecond);

void BM_BuildSameTreeInCode200(benchmark::State& state) {
    RunInstantiations(state, [](Engine& engine) { return BuildByHand(engine); });
}
BENCHMARK(BM_BuildSameTreeInCode200)->Unit(benchmark::kMicrosecond);

void BM_ParseAndValidateTemplate200(benchmark::State& state) {
    for (auto _ : state) {
        // Cleared in each iteration so that Load has to start from the text again; the clearing is
        // timed with it.
        Library().Clear();
        auto prefab = Library().Load("ui/Screen.json");
        if (!prefab) {
            state.SkipWithError(prefab.Error().c_str());
            return;
        }
        benchmark::DoNotOptimize(prefab.Value());
    }
    // The text is generated once more just for its length, after the loop and so untimed.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(ScreenTemplate().size()));
}
BENCHMARK(BM_ParseAndValidateTemplate200)->Unit(benchmark::kMicrosecond);

// The same text through the JSON parser alone: what validation adds on top.
void BM_BareJsonParseOfTemplate200(benchmark::State& state) {
    const std::string text = ScreenTemplate();
    for (auto _ : state) {
        auto json = PrefabJson::parse(text, nullptr, true, true);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BareJsonParseOfTemplate200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
