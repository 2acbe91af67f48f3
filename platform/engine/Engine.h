#pragma once
// The frame loop of one game instance. Tick(dt) runs: input, fixed steps (physics), update,
// resumed tasks, late update, destroyed objects, scene loads, render.
#include "platform/engine/SceneManager.h"
#include "platform/engine/TaskScheduler.h"
#include "platform/engine/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Component;
class GameObject;

enum class EnginePhase {
    Input,      ///< start of the frame: input, transport polling
    FixedStep,  ///< after each fixed step's OnFixedUpdate: physics
    Render,     ///< end of the frame
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine being ticked, or the last one created or made current.
    static Engine* Current();
    void MakeCurrent();

    /// Advances one frame by `unscaledDelta` seconds.
    void Tick(double unscaledDelta);

    Time time;
    TaskScheduler tasks{time};
    SceneManager scenes{*this};

    using HookId = uint64_t;
    HookId AddHook(EnginePhase phase, std::function<void()> hook);
    void RemoveHook(HookId id);

    /// While a scope is open, new components wait; when the outermost closes, every waiting
    /// component gets OnCreate (in creation order), then the enabled ones OnEnable. Prefab
    /// instantiation and scene builds use it so references resolve before any hook runs.
    class ConstructionScope {
    public:
        explicit ConstructionScope(Engine& engine);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Engine& engine;
    };

    size_t LiveComponentCount() const { return liveCount; }

    /// Asks the program to end after the current frame (the application's quit); the frame
    /// loops of the program stop on it.
    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

private:
    friend class Component;
    friend class GameObject;
    friend class SceneManager;
    friend class Transform;

    void OnComponentAdded(Component& component);
    /// Brings the component's live state (enabled and active in the hierarchy) up to date,
    /// running OnEnable or OnDisable on a change.
    void RefreshLive(Component& component);
    void RefreshLiveTree(GameObject& object);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void DestroyNow(GameObject& object);
    void ProcessDestroyed();
    void StartPending();
    template <typename Hook>
    void ForEachLive(Hook hook);
    void RunHooks(EnginePhase phase);

    bool quitRequested = false;
    void CompactLive();

    std::vector<Component*> live;  ///< live components in enable order; null marks a removed slot
    size_t liveCount = 0;
    std::vector<Component*> pendingStart;
    std::vector<Component*> pendingCreate;
    int constructionDepth = 0;
    std::vector<GameObject*> destroyQueue;
    std::vector<Component*> componentDestroyQueue;
    double fixedAccumulator = 0;
    struct Hook {
        HookId id;
        EnginePhase phase;
        std::function<void()> run;
    };
    std::vector<Hook> hooks;
    HookId nextHook = 0;
    int iterating = 0;
};

}  // namespace platform
