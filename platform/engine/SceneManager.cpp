/*
 * Records a requested scene load and carries it out later, in ApplyPendingLoad, so the running
 * scene is not torn down under the code that asked. A load destroys the active scene's objects,
 * swaps in an empty scene and lets the registered builder fill it. Objects moved to the persistent
 * scene are untouched until UnloadAll.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Assert.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <algorithm>

namespace platform {

// Both scenes exist from the start, so ActiveScene() and PersistentScene() have something to
// return before the first load.
SceneManager::SceneManager(Engine& owner)
    : engine(owner),
      active(std::make_unique<Scene>("", -1)),
      persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Get() {
    Engine* current = Engine::Current();
    KV_ASSERT(current, "SceneManager::Get needs an engine");
    return current->scenes;
}

void SceneManager::Register(std::string name, Builder builder) {
    builders[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return builders.contains(name);
}

void SceneManager::SetBuildOrder(std::vector<std::string> names) {
    buildOrder = std::move(names);
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    auto it = std::find(buildOrder.begin(), buildOrder.end(), name);
    return it == buildOrder.end() ? -1 : static_cast<int>(it - buildOrder.begin());
}

void SceneManager::LoadScene(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("scene \"{}\" is not registered", name);
        return;
    }
    // Checked above, so ApplyPendingLoad can rely on the builder being there.
    pending = std::string(name);
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildOrder.size()) {
        Log::Error("no scene at build index {}", buildIndex);
        return;
    }
    // Goes through the name overload, which also rejects a listed but unregistered scene.
    LoadScene(buildOrder[static_cast<size_t>(buildIndex)]);
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    // Ownership sits at the root, so the whole tree moves, not just the given object.
    GameObject& top = object.transform().root()->gameObject();
    if (&top.scene() == persistent.get()) return;
    auto self = top.Detach();
    top.AttachTo(nullptr, persistent.get(), std::move(self), persistent->roots.size());
}

void SceneManager::ApplyPendingLoad() {
    if (!pending) return;
    KV_PROFILE_SCOPE("SceneManager::Load");
    const std::string name = std::move(*pending);
    // Cleared before anything else runs, so a LoadScene call made by the builder or a sceneLoaded
    // handler is kept for the next ApplyPendingLoad.
    pending.reset();
    // Loops over a copy of the roots; destroying one may free another, hence the Exists test
    // before each pointer is used.
    for (GameObject* root : active->GetRootGameObjects())
        if (GameObject::Exists(root)) engine.DestroyNow(*root);
    // Replaced before the builder runs, so objects created without a parent land in the new scene.
    active = std::make_unique<Scene>(name, BuildIndexOf(name));
    {
        Engine::ConstructionScope scope(engine);
        builders.at(name)(*active);
    }
    Log::Info("scene \"{}\" loaded", name);
    // Raised after the construction scope has closed, once the builder has returned.
    sceneLoaded.Raise(name);
}

void SceneManager::UnloadAll() {
    // Drops a load still waiting, so it cannot bring a scene back after shutdown.
    pending.reset();
    for (Scene* scene : {active.get(), persistent.get()})
        for (GameObject* root : scene->GetRootGameObjects())
            if (GameObject::Exists(root)) engine.DestroyNow(*root);
}

void DontDestroyOnLoad(GameObject& object) {
    object.engine().scenes.DontDestroyOnLoad(object);
}

}  // namespace platform
