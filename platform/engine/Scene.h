#pragma once
// One loaded scene: its name, build index and root objects.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;

class Scene {
public:
    Scene(std::string sceneName, int index);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string name;
    const int buildIndex;  ///< position in the build order, -1 when not listed

    std::vector<GameObject*> GetRootGameObjects() const;
    size_t rootCount() const { return roots.size(); }
    /// An object by path from a root ("Canvas/SignupScreen"), active or not, or null.
    GameObject* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    friend class Transform;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace platform
