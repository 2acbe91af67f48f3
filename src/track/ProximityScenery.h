#pragma once
// What the roadside scenery that moves once, when the local vehicle comes near, shares: the
// scene's tick manager while enabled, and the distance check along the road.
#include "core/CommanTickManager/ProcessingUpdate.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

#include <utility>

namespace Korvane::ProximityScenery {

template <typename T>
void StartTicking(T* scenery) {
    if (auto* manager = CommanTickManager::ProcessingUpdate::Instance()) {
        manager->Add(scenery);
        return;
    }
    // A scene set-up error that every copy would repeat: said once a kind.
    static bool told = false;
    if (!std::exchange(told, true))
        platform::Log::Error("{}: no tick manager in the scene; scenery like it stays still",
                             scenery->gameObject().name);
}

template <typename T>
void StopTicking(T* scenery) {
    if (auto* manager = CommanTickManager::ProcessingUpdate::Instance()) manager->Remove(scenery);
}

/// Whether the local vehicle is within `distance` of the scenery along z; `vehicle` is looked
/// up again once it is gone.
bool VehicleNear(platform::GameObject*& vehicle, const platform::Component& scenery,
                 float distance);

}  // namespace Korvane::ProximityScenery
