#pragma once
// The rows a list popup shows: made from a template under a container, remembered, and
// removed together.
#include "platform/prefabs/PrefabRef.h"

#include <string_view>
#include <vector>

namespace platform {
class GameObject;
}

namespace Korvane::UI {

class RowList {
public:
    /// A new active row from `rowTemplate` under `parent`, remembered in `rows`; null (logged
    /// under `owner`) when it cannot be made.
    static platform::GameObject* Add(const platform::PrefabRef& rowTemplate,
                                     platform::GameObject* parent,
                                     std::vector<platform::GameObject*>& rows,
                                     std::string_view owner);
    /// Destroys the rows that still exist and forgets them all.
    static void RemoveAll(std::vector<platform::GameObject*>& rows);
};

}  // namespace Korvane::UI
