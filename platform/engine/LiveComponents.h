#pragma once
// The enabled components of one type, for systems that visit them each frame (the UI's masks
// and scrolling lists). A component joins in OnEnable and leaves in OnDisable and its
// destructor. Main thread only, as the rest of the engine; few enough that a vector beats a set.
#include "platform/engine/Component.h"

#include <algorithm>
#include <vector>

namespace platform {

class Engine;

template <typename T>
class LiveComponents {
public:
    void Add(T* component) {
        if (std::find(items.begin(), items.end(), component) == items.end())
            items.push_back(component);
    }
    void Remove(T* component) { std::erase(items, component); }
    /// Those of `engine` that are active, enabled and not being destroyed, in joining order.
    std::vector<T*> In(const Engine& engine) const {
        std::vector<T*> out;
        for (T* component : items)
            if (&component->engine() == &engine && component->IsActiveAndEnabled() &&
                !component->IsDestroyed())
                out.push_back(component);
        return out;
    }

private:
    std::vector<T*> items;
};

}  // namespace platform
