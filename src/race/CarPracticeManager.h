#pragma once
// The car practice scene's controller: the lobby's car on the practice road, registered as the
// active player vehicle so the follow camera, the result stage and the finish camera find it.
#include "race/PracticeManager.h"

namespace platform {
class CarController;
}

namespace Korvane {

class CarPracticeManager : public PracticeManager {
public:
    int selectedCarIndex = 0;
    platform::CarController* newVehicle = nullptr;

    void SelectVehicle(int index) override { selectedCarIndex = index; }
    platform::GameObject* Spawn() override;

protected:
    void ChooseVehicle() override;
    platform::GameObject* Vehicle() const override;
    platform::Rigidbody* VehicleBody() const override;
};

}  // namespace Korvane
