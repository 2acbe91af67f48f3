#pragma once
// The bike practice scene's controller: the lobby's bike on the practice road, followed by the
// bike camera; the recentre button is hidden while the bike lies crashed.
#include "race/PracticeManager.h"

namespace platform {
class BikeController;
}

namespace Korvane {

namespace UI {
class GameplayScreen;
}

class BikePracticeManager : public PracticeManager {
public:
    int selectedBikeIndex = 0;
    platform::BikeController* newVehicle = nullptr;
    UI::GameplayScreen* gameplayScreen = nullptr;

    /// Stores the index and tells the result stage.
    void SelectVehicle(int index) override;
    platform::GameObject* Spawn() override;
    /// A bike has been spawned and lies crashed.
    bool IsRespawnToCenterAvailable() const;

    void OnUpdate() override;

protected:
    void ChooseVehicle() override;
    platform::GameObject* Vehicle() const override;
    platform::Rigidbody* VehicleBody() const override;
};

}  // namespace Korvane
