#pragma once
// Base of every behaviour attached to a GameObject. Hooks run in this order: OnCreate (once,
// when the object is created or instantiated), OnEnable, OnStart (once, before the first
// fixed or frame update), OnFixedUpdate, OnUpdate, OnLateUpdate, OnDisable, OnDestroy.
#include "platform/engine/Task.h"

#include <string>

namespace platform {

class Collider;
class Engine;
class GameObject;
class Transform;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    Engine& engine() const;

    /// The component's own switch; it runs only while enabled and its object is active.
    bool enabled() const { return enabledSelf; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const { return live; }
    bool IsDestroyed() const { return destroyPending; }

    /// The component's registered type name (prefabs), or empty for unregistered types.
    virtual std::string TypeName() const {
        return typeNameHook ? typeNameHook(*this) : std::string();
    }
    /// Set by the component registry, which knows the names; the engine does not.
    static inline std::string (*typeNameHook)(const Component&) = nullptr;

    template <typename T>
    T* GetComponent() const;

    /// Starts a task owned by this component: stopping or destroying it destroys the task.
    TaskHandle StartTask(Task<void> task);
    /// Stops the task and clears the handle; an empty or finished handle is fine.
    void StopTask(TaskHandle& handle);
    void StopAllTasks();
    bool IsTaskRunning(TaskHandle handle) const;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner = nullptr;
    bool enabledSelf = true;
    bool created = false;  ///< OnCreate has run
    bool started = false;  ///< OnStart has run
    bool live = false;     ///< between OnEnable and OnDisable
    bool destroyPending = false;
    bool destroyed = false;  ///< OnDestroy has run
    size_t liveIndex = 0;    ///< slot in the engine's list of live components
};

}  // namespace platform

#include "platform/engine/GameObject.h"

template <typename T>
T* platform::Component::GetComponent() const {
    return owner->GetComponent<T>();
}
