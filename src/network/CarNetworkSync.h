#pragma once
// The car's networked state: on the car template beside NetworkView, Rigidbody and CarController.
// The owner streams CarNetworkState; a replica's car is kinematic, does not drive, follows the
// owner's pose as VehicleNetworkView does and shows the owner's steering and pedals.
#include "network/CarNetworkState.h"
#include "platform/rooms/VehicleNetworkView.h"

#include <optional>

namespace platform {
class CarController;
}

namespace Korvane {

class CarNetworkSync : public platform::VehicleNetworkView {
public:
    /// The owner's inputs from its last frame (replica); empty before the first.
    const std::optional<CarNetworkState>& RemoteState() const { return remote; }

    void OnCreate() override;

protected:
    void Encode(const Pose& pose, std::vector<uint8_t>& out) override;
    std::optional<Pose> Decode(std::span<const uint8_t> bytes) override;
    void OnRoleChanged(bool replica) override;

private:
    platform::CarController* car = nullptr;
    std::optional<CarNetworkState> remote;
};

}  // namespace Korvane
