#pragma once
// Sets the race's lobby entry and vehicle class for the sample scenes of the race screens, which
// have no lobby before them, so their result stage shows the vehicle of a race for money.
#include "platform/engine/Component.h"

namespace Korvane {

class RaceScreensSample : public platform::Component {
public:
    int raceItem = 1;     ///< RaceItem: 1 a race for money
    int vehicleType = 0;  ///< VehicleType: 0 car, 1 bike

    void OnCreate() override;
};

}  // namespace Korvane
