/*
 * Keeps a caller-owned vector in step with the row objects made for it: Add appends only a row
 * that was really made, and RemoveAll destroys and forgets them together.
 */
#include "screens/common/RowList.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/Instantiate.h"

namespace Korvane::UI {

platform::GameObject* RowList::Add(const platform::PrefabRef& rowTemplate,
                                   platform::GameObject* parent,
                                   std::vector<platform::GameObject*>& rows,
                                   std::string_view owner) {
    if (!parent || rowTemplate.empty()) return nullptr;
    platform::Outcome<platform::GameObject*> row =
        platform::Instantiate(rowTemplate, &parent->transform());
    if (!row) {
        platform::Log::Error("{}: {}", owner, row.Error());
        return nullptr;
    }
    platform::GameObject* object = row.Value();
    // The scale is set after parenting, so the row starts at local scale one whatever the template
    // holds.
    object->transform().localScale = platform::Vector3::One();
    object->SetActive(true);
    rows.push_back(object);
    return object;
}

void RowList::RemoveAll(std::vector<platform::GameObject*>& rows) {
    // A row may have been destroyed elsewhere in the meantime, so each is checked before it is
    // destroyed.
    for (platform::GameObject* row : rows)
        if (platform::GameObject::Exists(row)) platform::GameObject::Destroy(row);
    rows.clear();
}

}  // namespace Korvane::UI
