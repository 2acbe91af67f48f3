#pragma once
// Fills the showroom row beside it from the content packs each time it is enabled: each key
// of visulizerAssets is instantiated out of view, given a frame, and handed to the row.
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
}

namespace Korvane {

class VisualizationController;

class VehicleVisulizerLoader : public platform::Component {
public:
    static constexpr float OUT_OF_VIEW_HEIGHT = 500;

    std::vector<std::string> visulizerAssets;

    platform::Task<void> VisulizerLoader();
    /// The new object of the key, at (0, 500, 0); a key that fails throws.
    platform::Task<platform::GameObject*> LoadAsset(std::string assetName);
    void UnloadVisulizer();

    void OnEnable() override;
    void OnDisable() override;

private:
    VisualizationController* Controller() const;

    platform::TaskHandle loading;
};

}  // namespace Korvane
