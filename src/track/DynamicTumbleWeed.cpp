#include "track/DynamicTumbleWeed.h"

#include "core/CommanTickManager/ProcessingUpdate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "track/LocalVehicle.h"

#include <cmath>
#include <utility>

namespace Korvane {

void DynamicTumbleWeed::OnEnable() {
    auto* manager = CommanTickManager::ProcessingUpdate::Instance();
    if (manager) {
        manager->Add(this);
        return;
    }
    // A scene set-up error that every copy would repeat: said once.
    static bool told = false;
    if (!std::exchange(told, true))
        platform::Log::Error("{}: no tick manager in the scene; scenery like it stays still",
                             gameObject().name);
}

void DynamicTumbleWeed::OnDisable() {
    if (auto* manager = CommanTickManager::ProcessingUpdate::Instance()) manager->Remove(this);
    platform::Tween::Cancel(*this, rotationDescr);
    started = false;
}

void DynamicTumbleWeed::Tick() {
    if (!platform::GameObject::Exists(currentVehicle)) currentVehicle = LocalVehicle::Find();
    if (!currentVehicle || started) return;
    const float gap = currentVehicle->transform().position().z - transform().position().z;
    if (std::abs(gap) >= playerDistance) return;
    started = true;
    rotationDescr = platform::Tween::To<platform::Vector3>(
        *this, transform().localPosition, finalPosition, spanTime,
        [this](const platform::Vector3& at) { transform().localPosition = at; });
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::DynamicTumbleWeed, DynamicTumbleWeed,
                         f.Field("playerDistance", &Korvane::DynamicTumbleWeed::playerDistance),
                         f.Field("spanTime", &Korvane::DynamicTumbleWeed::spanTime),
                         f.Field("finalPosition", &Korvane::DynamicTumbleWeed::finalPosition));
