/*
 * Drives components from creation to OnStart and then through the per-frame hooks. RefreshLive is
 * where a component enters or leaves the live list; entering also queues an unstarted one for
 * StartPending, and ForEachLive calls hooks only on started entries. Leaving nulls the slot
 * instead of erasing it, so indices hold until CompactLive runs late in the tick. Hooks can
 * re-enter this code by enabling, adding or destroying, which is why the flags change before a
 * hook is called.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/Assert.h"
#include "platform/engine/Component.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"

#include <algorithm>

namespace platform {
namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine() {
    currentEngine = this;
}

Engine::~Engine() {
    scenes.UnloadAll();
    tasks.StopAll();
    // Another engine may have become current since, and its registration must survive this one's
    // destruction.
    if (currentEngine == this) currentEngine = nullptr;
}

Engine* Engine::Current() {
    return currentEngine;
}
void Engine::MakeCurrent() {
    currentEngine = this;
}

Time& Time::Get() {
    static Time detached;
    return currentEngine ? currentEngine->time : detached;
}

Engine::HookId Engine::AddHook(EnginePhase phase, std::function<void()> hook) {
    hooks.push_back({++nextHook, phase, std::move(hook)});
    return nextHook;
}

void Engine::RemoveHook(HookId id) {
    std::erase_if(hooks, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(EnginePhase phase) {
    // A copy: a hook may add or remove hooks.
    const std::vector<Hook> snapshot = hooks;
    for (const Hook& h : snapshot)
        if (h.phase == phase) h.run();
}

template <typename HookFn>
void Engine::ForEachLive(HookFn hook) {
    // Components enabled during the pass are appended and wait for the next pass (they have
    // not started yet); removed ones leave a null slot until the list is compacted.
    ++iterating;
    const size_t count = live.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = live[i];
        if (c && c->started && c->live && !c->destroyPending && !c->owner->destroyPending) hook(*c);
    }
    --iterating;
}

void Engine::CompactLive() {
    // Slots must not move while a pass walks them by index. Otherwise [A, null, B] becomes [A, B],
    // and B's liveIndex drops from 2 to 1 so that RefreshLive still finds it.
    if (iterating || liveCount == live.size()) return;
    size_t out = 0;
    for (Component* c : live) {
        if (!c) continue;
        c->liveIndex = out;
        live[out++] = c;
    }
    live.resize(out);
}

void Engine::StartPending() {
    while (!pendingStart.empty()) {
        // Swapping the queue out lets OnStart enable further components, which the outer loop
        // picks up. RefreshLive cannot erase from the batch, so the live check drops those
        // disabled meanwhile, and the started check drops one queued twice.
        std::vector<Component*> batch;
        batch.swap(pendingStart);
        for (Component* c : batch) {
            if (!c->live || c->started) continue;
            c->started = true;
            c->OnStart();
        }
    }
}

void Engine::Tick(double unscaledDelta) {
    MakeCurrent();
    KV_PROFILE_SCOPE("Engine::Tick");
    const float dt = static_cast<float>(std::max(0.0, unscaledDelta));
    time.frameCount++;
    time.unscaledDeltaTime = dt;
    time.unscaledTime += dt;
    // The cap comes before the scale: with a maximum of 0.1 and a scale of 2, a 0.5 s stall
    // advances game time by 0.2 s, while unscaledTime gets the full 0.5.
    const float frameDelta = std::min(dt, time.maximumDeltaTime) * time.timeScale;
    time.time += frameDelta;

    RunHooks(EnginePhase::Input);

    fixedAccumulator += frameDelta;
    // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The small
    // tolerance keeps rounding from delaying a step that is due, and requiring a positive step
    // prevents an endless loop.
    while (time.fixedDeltaTime > 0 && fixedAccumulator + 1e-9 >= time.fixedDeltaTime) {
        KV_PROFILE_SCOPE("Engine::FixedStep");
        fixedAccumulator -= time.fixedDeltaTime;
        StartPending();
        time.inFixedStep = true;
        time.deltaTime = time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        ForEachLive([](Component& c) { c.OnFixedUpdate(); });
        RunHooks(EnginePhase::FixedStep);
        tasks.RunFixedStep();
        time.inFixedStep = false;
    }
    // Fixed steps overwrite deltaTime, so the frame's own value is put back before OnUpdate.
    time.deltaTime = frameDelta;

    StartPending();
    {
        KV_PROFILE_SCOPE("Engine::Update");
        ForEachLive([](Component& c) { c.OnUpdate(); });
    }
    tasks.RunFrame();
    {
        KV_PROFILE_SCOPE("Engine::LateUpdate");
        ForEachLive([](Component& c) { c.OnLateUpdate(); });
    }
    ProcessDestroyed();
    if (scenes.LoadPending()) {
        scenes.ApplyPendingLoad();
        ProcessDestroyed();
        // A loaded scene is first drawn in this frame: its objects start now, so what their
        // OnStart hides (a controller's screens and popups) is never drawn or hit.
        StartPending();
    }
    CompactLive();
    RunHooks(EnginePhase::Render);
    FrameProfiler::Get().EndFrame();
}

Engine::ConstructionScope::ConstructionScope(Engine& e) : engine(e) {
    ++engine.constructionDepth;
}

Engine::ConstructionScope::~ConstructionScope() {
    if (--engine.constructionDepth > 0) return;
    std::vector<Component*> batch;
    batch.swap(engine.pendingCreate);
    // The depth is already zero here, so a component added directly by an OnCreate is created and
    // enabled at once, ahead of the batch's own OnEnable calls.
    for (Component* c : batch) {
        if (c->destroyPending || c->created) continue;
        c->created = true;
        c->OnCreate();
    }
    for (Component* c : batch)
        if (c->created) engine.RefreshLive(*c);
}

void Engine::OnComponentAdded(Component& c) {
    if (constructionDepth > 0) {
        pendingCreate.push_back(&c);
        return;
    }
    c.created = true;
    c.OnCreate();
    RefreshLive(c);
}

void Engine::RefreshLive(Component& c) {
    const bool inHierarchy = !c.owner->destroyPending && c.owner->ActiveInHierarchy();
    const bool shouldLive = c.created && c.enabledSelf && !c.destroyPending && inHierarchy;
    // This comes before the early return, so tasks stop even when the component was not live.
    // Merely clearing enabledSelf leaves them running.
    if (!inHierarchy || c.destroyPending) tasks.StopOwnedBy(&c);
    if (shouldLive == c.live) return;
    c.live = shouldLive;
    if (shouldLive) {
        c.liveIndex = live.size();
        live.push_back(&c);
        ++liveCount;
        if (!c.started) pendingStart.push_back(&c);
        c.OnEnable();
    } else {
        KV_ASSERT(c.liveIndex < live.size() && live[c.liveIndex] == &c, "live list out of step");
        live[c.liveIndex] = nullptr;
        --liveCount;
        std::erase(pendingStart, &c);
        c.OnDisable();
    }
}

void Engine::RefreshLiveTree(GameObject& object) {
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < object.comps.size(); ++i)
        RefreshLive(*object.comps[i]);
    for (size_t i = 0; i < object.children.size(); ++i)
        RefreshLiveTree(*object.children[i]);
}

}  // namespace platform
