/*
 * Joins the car controller to the networked vehicle view. On the owner's side Encode adds the
 * controller's inputs to the pose; on a replica Decode puts the received inputs back into the
 * controller and returns the pose. OnRoleChanged switches the controller between the two roles.
 */
#include "network/CarNetworkSync.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/vehicles/CarController.h"

namespace Korvane {

void CarNetworkSync::OnCreate() {
    // Looked up before the base class starts, so `car` is already set if that calls OnRoleChanged.
    car = GetComponent<platform::CarController>();
    VehicleNetworkView::OnCreate();
}

void CarNetworkSync::Encode(const Pose& pose, std::vector<uint8_t>& out) {
    CarNetworkState s;
    if (car) {
        s.throttle = car->throttleInput;
        s.steer = car->steerInput;
        // The pedal travels as one flag: 0.6 arrives as 1, 0.5 as 0.
        s.braking = car->brakeInput > 0.5f || car->forceBrakes;
        s.handbrake = car->handbrakeInput;
    }
    s.position = pose.position;
    s.rotation = pose.rotation;
    s.velocity = pose.velocity;
    const auto bytes = s.Encode();
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::optional<platform::VehicleNetworkView::Pose> CarNetworkSync::Decode(
    std::span<const uint8_t> bytes) {
    std::optional<CarNetworkState> s = CarNetworkState::Decode(bytes);
    if (!s) return std::nullopt;
    remote = s;
    // A car that is driven locally keeps its own inputs; received ones must not overwrite them.
    if (car && !car->canControl) {
        car->steerInput = s->steer;
        car->throttleInput = s->throttle;
        car->brakeInput = s->braking ? 1.0f : 0.0f;
        car->handbrakeInput = s->handbrake;
    }
    return Pose{s->position, s->rotation, s->velocity};
}

// The controller keeps its own kinematic switch (it rebuilds the car when dynamics return).
void CarNetworkSync::OnRoleChanged(bool replica) {
    if (!car) return;
    car->SetKinematic(replica);
    car->SetCanControl(!replica);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::CarNetworkSync, CarNetworkSync,
                         f.Field("interpolationDelay",
                                 &Korvane::CarNetworkSync::interpolationDelay),
                         f.Field("maxExtrapolation", &Korvane::CarNetworkSync::maxExtrapolation),
                         f.Field("snapDistance", &Korvane::CarNetworkSync::snapDistance));
