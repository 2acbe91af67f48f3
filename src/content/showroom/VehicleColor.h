#pragma once
// Paints one race vehicle, on this vehicle's own copy of the paint: the local player's saved
// colour without a network view, else the colour its owner published to the room.
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace platform {
class MeshRenderer;
}

namespace Korvane {

class VehicleColor : public platform::Component {
public:
    platform::MeshRenderer* bodyRenderer = nullptr;
    int materialIndex = 0;
    /// The room's view id of this vehicle; 0: it has no network view.
    int viewId = 0;
    platform::Color SelectedColor = platform::Color::White();

    /// The vehicle has a network view owned by the local player.
    bool IsMine() const;
    void SetVehicleColor();
    /// Keeps the colour and paints this vehicle only.
    void SetColor(platform::Color color);

    void OnStart() override { SetVehicleColor(); }

private:
    int instanceNumber = 0;
};

}  // namespace Korvane
