#pragma once
// A screen's view of the shared showroom stage: the stage shown while the screen is, and the
// row of the chosen vehicle class (cars first, bikes second) showing one model.
#include "core/VehicleType.h"

#include <vector>

namespace platform {
class GameObject;
}

namespace Korvane {
class VisualizationController;
}

namespace Korvane::UI {

class ShowroomView {
public:
    std::vector<VisualizationController*> rows;  ///< index = VehicleType
    platform::GameObject* stage = nullptr;

    /// Hides the rows (a screen's creation hook).
    void HideAll();
    /// The stage and the class's row, showing `model` when the row has it, else its choice.
    void Show(VehicleType vehicleType, int model);
    void Hide();
    /// The shown row, or null.
    VisualizationController* Row() const;
    /// Shows `model` of the shown row when it has that entry; false otherwise.
    bool Select(int model);

private:
    int shown = -1;
};

}  // namespace Korvane::UI
