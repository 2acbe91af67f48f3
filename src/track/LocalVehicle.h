#pragma once
// Finds the vehicle the player on this device drives, for scenery that reacts to it. Vehicles
// are the objects tagged "Player". In practice the first one is it; in an online race it is
// the one under local control: the engine's active player car, or a bike that is not driven
// from outside (a replica of the opponent's bike is).
#include "platform/engine/GameObject.h"

namespace Korvane {

class LocalVehicle {
public:
    static constexpr const char* VEHICLE_TAG = "Player";

    /// Null when there is none yet.
    static platform::GameObject* Find();
    static bool IsUnderLocalControl(const platform::GameObject& vehicle);
};

}  // namespace Korvane
