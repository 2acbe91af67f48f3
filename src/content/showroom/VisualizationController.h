#pragma once
// One showroom row: shows one vehicle at a time, steps or swipes through them with
// wrap-around, paints the shown one, and records the choice as the player's car or bike.
// The first three entries are built into the scene; loaded vehicles are added after them.
#include "core/CommanTickManager/ITick.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
}

namespace Korvane {

class VisualizerData;

class VisualizationController : public platform::Component, public CommanTickManager::ITick {
public:
    static constexpr size_t BUILT_IN_ENTRIES = 3;

    float swipeThreshHold = 1;  ///< screen pixels of horizontal travel that make a swipe
    std::vector<VisualizerData*> visualizerDatas;
    int selectedID = 0;
    std::vector<platform::GameObject*> visualObjects;
    std::vector<std::string> vehiclesName;
    platform::Vector2 touchDown;
    platform::Vector2 touchUp;

    /// Takes a loaded showroom vehicle as the next entry, hidden under this object; one named
    /// like one added before is destroyed instead, one already added stays as it is.
    void AddVisulizer(platform::GameObject* visulizerObject);
    /// Destroys the added vehicles; the built-in entries remain.
    void DeleteVisulizer();
    /// Shows entry `id`, wrapping below 0 to the last and past the last to 0.
    void ChangeSelectedVisulizer(int id);
    /// Paints the shown entry and saves its colour.
    void ChangeColor(platform::Color color);
    /// Turns a press-and-release of the primary pointer into a step.
    void GetTouch();

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void Tick() override { GetTouch(); }

private:
    VisualizerData* Selected() const;

    bool pointerWasDown = false;
};

}  // namespace Korvane
