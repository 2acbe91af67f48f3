#pragma once
// Wheel rays of a vehicle: the nearest solid hit on the given layers, never the vehicle's own
// body or anything that moves with it. Internal to platform/vehicles (Bullet types).
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace platform {

class Rigidbody;

class GroundRaycaster : public btVehicleRaycaster {
public:
    GroundRaycaster(btDynamicsWorld& world, const Rigidbody& self, uint32_t layerMask)
        : world(world), self(self), layerMask(layerMask) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld& world;
    const Rigidbody& self;
    uint32_t layerMask;
};

}  // namespace platform
