#pragma once
// Spawns the local player's car in the car race scene (see VehicleNetworkSpawner); a car that is
// already the active player vehicle is replaced where it stands.
#include "race/VehicleNetworkSpawner.h"

namespace Korvane {

class CarNetworkSpawner : public VehicleNetworkSpawner {
public:
    /// Car types below this are built into data/ (instantiated by folder path and name).
    static constexpr int BUILT_IN_TEMPLATES = 3;

    int selectedCarIndex = 0;

    CarNetworkSpawner() : VehicleNetworkSpawner(BUILT_IN_TEMPLATES, "car") {}

    /// Instantiates the selected car over the network; null when it could not be.
    platform::GameObject* Spawn();

protected:
    int Selected() const override { return selectedCarIndex; }
    void SetSelected(int index) override { selectedCarIndex = index; }
};

}  // namespace Korvane
