#pragma once
// Spawns the local player's bike in the bike race scene (see VehicleNetworkSpawner), with the
// spawn point's full orientation.
#include "race/VehicleNetworkSpawner.h"

namespace Korvane {

class BikeNetworkSpawner : public VehicleNetworkSpawner {
public:
    /// Bike types below this are built into data/ (instantiated by folder path and name).
    static constexpr int BUILT_IN_TEMPLATES = 2;

    int selectedBikeIndex = 0;

    BikeNetworkSpawner() : VehicleNetworkSpawner(BUILT_IN_TEMPLATES, "bike") {}

    /// Instantiates the selected bike over the network; null when it could not be.
    platform::GameObject* Spawn();

protected:
    int Selected() const override { return selectedBikeIndex; }
    void SetSelected(int index) override { selectedBikeIndex = index; }
};

}  // namespace Korvane
