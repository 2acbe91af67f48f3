#pragma once
// The paintable body of one showroom vehicle and the model whose saved colour it wears.
#include "core/BikeType.h"
#include "core/CarType.h"
#include "core/VehicleType.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

#include <string>

namespace platform {
class MeshRenderer;
}

namespace Korvane {

class VehicleCustomizer : public platform::Component {
public:
    VehicleType vehicleType = VehicleType::Car;
    CarType carType = CarType::Sedan;
    BikeType bikeType = BikeType::Ninja;
    platform::MeshRenderer* bodyRenderer = nullptr;
    int materialIndex = 0;

    /// The settings key of this model.
    std::string ModelName() const;
    /// Paints the shared paint material and saves the colour under the model's name.
    void ChangeColor(platform::Color color);
    /// Paints with the saved colour (white when none); a saved text that is no colour
    /// leaves the paint as it is.
    void LoadColor();
    /// Paints without saving.
    void SetColor(platform::Color color);
};

}  // namespace Korvane
