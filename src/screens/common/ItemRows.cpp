#include "screens/common/ItemRows.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/Instantiate.h"

namespace Korvane::UI {

platform::GameObject* ItemRows::Add() {
    if (!parent || itemTemplate.empty()) return nullptr;
    platform::Outcome<platform::GameObject*> made =
        platform::Instantiate(itemTemplate, &parent->transform());
    if (!made) {
        platform::Log::Error("{}: {}", parent->name, made.Error());
        return nullptr;
    }
    platform::GameObject* item = made.Value();
    item->transform().localScale = platform::Vector3::One();
    item->SetActive(true);
    items.push_back(item);
    return item;
}

void ItemRows::Clear() {
    for (platform::GameObject* item : items)
        if (platform::GameObject::Exists(item)) platform::GameObject::Destroy(item);
    items.clear();
}

}  // namespace Korvane::UI
