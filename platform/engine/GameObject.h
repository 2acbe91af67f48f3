#pragma once
// An object of a scene: a name, a tag, a layer, an active flag, a Transform, components and
// children. Objects are owned by their parent, or by their scene when at the root.
#include "platform/engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class Component;
class Engine;
class Scene;

class GameObject {
public:
    /// Creates an object under `parent`, or at the root of the current engine's active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// Creates an object at the root of `scene` of `engine`.
    static GameObject* Create(Engine& engine, Scene& scene, std::string name);
    /// Destroys the object (with its children and components) at the end of the frame; from now
    /// on it gets no more updates. Null is ignored.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);

    /// The first active object with this name, or with this path from a scene root ("A/B").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// Whether the pointer names an object that has not been freed yet.
    static bool Exists(const GameObject* object);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  ///< 0 to 31, see Layers

    Transform& transform() { return xform; }
    const Transform& transform() const { return xform; }
    Engine& engine() const { return *eng; }
    /// The scene whose tree holds this object.
    Scene& scene() const;

    bool activeSelf() const { return activeFlag; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);
    bool IsDestroyed() const { return destroyPending; }
    bool CompareTag(std::string_view other) const { return tag == other; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AddComponent(std::move(owned));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : comps)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(*c)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : comps)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(*c)) out.push_back(t);
        return out;
    }
    /// Depth-first, this object first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parentObject)
            if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return comps; }

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class Component;

    GameObject(Engine& engine, std::string objectName);
    static bool IsGone(const Component& c);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (const auto& child : children)
            child->CollectInChildren(out, includeInactive);
    }
    /// Releases the object from its parent's or scene's ownership.
    std::unique_ptr<GameObject> Detach();
    void AttachTo(GameObject* newParent, Scene* rootScene, std::unique_ptr<GameObject> self,
                  size_t index);

    Engine* eng;
    Scene* rootScene = nullptr;  ///< set only while the object is a scene root
    GameObject* parentObject = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> comps;
    Transform xform;
    bool activeFlag = true;
    bool destroyPending = false;
};

}  // namespace platform
