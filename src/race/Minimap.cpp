/*
 * Moves the map camera along with its followed object in the late update, once that frame's
 * movement is done.
 */
#include "race/Minimap.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane {

void Minimap::FollowInScene(platform::GameObject& player) {
    if (platform::GameObject* minimap = platform::GameObject::Find(OBJECT_NAME))
        if (auto* map = minimap->GetComponent<Minimap>()) map->SetLocalPlayer(&player);
}

void Minimap::OnLateUpdate() {
    if (!localPlayer) return;
    const platform::Transform& followed = localPlayer->transform();
    const platform::Vector3 at = followed.position();
    // Only x and z follow: an object at (3, 1, 8) below a map at height 50 puts the map at (3, 50,
    // 8).
    transform().SetPosition({at.x, transform().position().y, at.z});
    // Only the heading is taken over, so a vehicle that leans or climbs does not tilt the map.
    transform().SetRotation(platform::Quaternion::Euler(90, followed.eulerAngles().y, 0));
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::Minimap, Minimap,
                         f.Field("localPlayer", &Korvane::Minimap::localPlayer));
