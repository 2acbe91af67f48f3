#pragma once
// Items made from a template under a parent object, as the list popups show them, and removed
// together.
#include "platform/prefabs/PrefabRef.h"

#include <vector>

namespace platform {
class GameObject;
}

namespace Korvane::UI {

class ItemRows {
public:
    platform::PrefabRef itemTemplate;
    platform::GameObject* parent = nullptr;

    /// A new item from the template, active under the parent; null when it cannot be made.
    platform::GameObject* Add();
    void Clear();
    size_t Count() const { return items.size(); }

private:
    std::vector<platform::GameObject*> items;
};

}  // namespace Korvane::UI
