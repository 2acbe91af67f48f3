#pragma once
// Scene builders registered by name, the build order, the active scene and the objects that
// survive scene loads. A load requested during a frame takes effect at the end of that frame.
#include "platform/engine/Event.h"
#include "platform/engine/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class GameObject;

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    /// The scene manager of the current engine.
    static SceneManager& Get();

    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;
    /// Scene names in build order; the position of a name is its build index.
    void SetBuildOrder(std::vector<std::string> names);
    int BuildIndexOf(std::string_view name) const;

    /// Requests a load at the end of the frame; the last request of a frame wins. An unknown
    /// name or index is logged and ignored.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    bool LoadPending() const { return pending.has_value(); }

    Scene& ActiveScene() const { return *active; }
    const std::string& ActiveSceneName() const { return active->name; }
    int ActiveBuildIndex() const { return active->buildIndex; }
    Scene& PersistentScene() const { return *persistent; }

    /// Moves the object's root into the persistent scene, out of reach of scene loads.
    void DontDestroyOnLoad(GameObject& object);

    /// Raised after a scene was built, with its name.
    Event<std::string> sceneLoaded;

    /// Engine side: performs the pending load, if any.
    void ApplyPendingLoad();
    /// Engine side: destroys every object of every scene (shutdown).
    void UnloadAll();

private:
    Engine& engine;
    std::map<std::string, Builder, std::less<>> builders;
    std::vector<std::string> buildOrder;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::optional<std::string> pending;
};

/// Free-function form, as game code reads it.
void DontDestroyOnLoad(GameObject& object);

}  // namespace platform
