#include "track/DynamicTree.h"

#include "core/CommanTickManager/ProcessingUpdate.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "track/LocalVehicle.h"

#include <cmath>
#include <utility>

namespace Korvane {

void DynamicTree::OnEnable() {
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

void DynamicTree::OnDisable() {
    if (auto* manager = CommanTickManager::ProcessingUpdate::Instance()) manager->Remove(this);
    platform::Tween::Cancel(*this, rotationDescr);
    started = false;
}

void DynamicTree::Tick() {
    if (!platform::GameObject::Exists(currentVehicle)) currentVehicle = LocalVehicle::Find();
    if (!currentVehicle || started) return;
    const float gap = currentVehicle->transform().position().z - transform().position().z;
    if (std::abs(gap) >= playerDistance) return;
    started = true;
    const platform::Vector3 from = transform().localEulerAngles();
    platform::Tween::Options<float> options;
    options.easing = &platform::Tween::EaseInOutBounce;
    rotationDescr = platform::Tween::To<float>(
        *this, from.z, finalRotation, spanTime,
        [this, from](const float& z) {
            transform().SetLocalEulerAngles({from.x, from.y, z});
        },
        options);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::DynamicTree, DynamicTree,
                         f.Field("playerDistance", &Korvane::DynamicTree::playerDistance),
                         f.Field("spanTime", &Korvane::DynamicTree::spanTime),
                         f.Field("finalRotation", &Korvane::DynamicTree::finalRotation));
