#pragma once
// Sets the race's lobby entry and vehicle class for the sample scenes of the race screens, which
// have no lobby before them, so their result stage shows the vehicle of a race for money; and
// opens one popup over the first screen, so a popup can be looked at without a race.
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"
#include "ui/PopupName.h"

namespace Korvane {

class RaceScreensSample : public platform::Component {
public:
    int raceItem = 1;                                       ///< RaceItem: 1 a race for money
    int vehicleType = 0;                                    ///< VehicleType: 0 car, 1 bike
    UISystem::PopupName popup = UISystem::PopupName::None;  ///< opened over the first screen

    void OnCreate() override;
    void OnStart() override;

private:
    platform::Task<void> OpenPopup();
};

}  // namespace Korvane
