/*
 * Runs a row of vehicles, one of them selected. On each tick GetTouch compares the pointer with
 * its last state and turns a finished swipe into a call to ChangeSelectedVisulizer, which hides
 * the old entry, wraps the index, records the choice in GameEnums and shows the new entry in its
 * saved colour. The VisualizerData pointers belong to the vehicles' objects, so an entry has to
 * leave visualizerDatas when its object is destroyed.
 */
#include "content/showroom/VisualizationController.h"

#include "content/showroom/AbstractVisualizer.h"
#include "content/showroom/VehicleCustomizer.h"
#include "content/showroom/VisualizerData.h"
#include "core/CommanTickManager/ProcessingUpdate.h"
#include "core/GameEnums.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/UiSystem.h"

#include <algorithm>

namespace Korvane {

void VisualizationController::OnEnable() {
    if (auto* ticks = CommanTickManager::ProcessingUpdate::Instance()) ticks->Add(this);
}

void VisualizationController::OnDisable() {
    if (auto* ticks = CommanTickManager::ProcessingUpdate::Instance()) ticks->Remove(this);
    // Forgets a press in progress, so that a release while disabled is not taken for a swipe on
    // return.
    pointerWasDown = false;
}

void VisualizationController::OnStart() {
    selectedID = 0;
    ChangeSelectedVisulizer(0);
}

VisualizerData* VisualizationController::Selected() const {
    // An index outside the list, as in an empty row, gives null, which the callers check.
    if (selectedID < 0 || static_cast<size_t>(selectedID) >= visualizerDatas.size()) return nullptr;
    return visualizerDatas[static_cast<size_t>(selectedID)];
}

void VisualizationController::AddVisulizer(platform::GameObject* object) {
    if (!object) return;
    // Handed in again, an entry stays: destroying it would leave its data dangling.
    if (std::find(visualObjects.begin(), visualObjects.end(), object) != visualObjects.end())
        return;
    if (std::find(vehiclesName.begin(), vehiclesName.end(), object->name) != vehiclesName.end()) {
        platform::GameObject::Destroy(object);
        return;
    }
    visualObjects.push_back(object);
    vehiclesName.push_back(object->name);
    auto* data = object->GetComponent<VisualizerData>();
    if (!data) data = object->AddComponent<VisualizerData>();
    // The id is the position in the row: after three built-in entries the first loaded vehicle
    // gets 3.
    data->id = static_cast<int>(visualizerDatas.size());
    // Either lookup may find nothing, so both pointers are tested before use.
    data->visualizer = object->GetComponent<AbstractVisualizer>();
    data->customizer = object->GetComponent<VehicleCustomizer>();
    visualizerDatas.push_back(data);
    object->transform().SetParent(&gameObject().transform(), false);
    object->SetActive(false);
}

void VisualizationController::DeleteVisulizer() {
    for (platform::GameObject* object : visualObjects)
        if (platform::GameObject::Exists(object)) platform::GameObject::Destroy(object);
    visualObjects.clear();
    // Only shortened: resizing a row of fewer than three would pad it with null entries.
    if (visualizerDatas.size() > BUILT_IN_ENTRIES) visualizerDatas.resize(BUILT_IN_ENTRIES);
    // When five entries are cut to three, a selection of 4 is out of range, so Selected gives null
    // and no destroyed visualizer is told to end; entry 0 is shown instead.
    if (static_cast<size_t>(selectedID) >= visualizerDatas.size()) ChangeSelectedVisulizer(0);
}

void VisualizationController::ChangeSelectedVisulizer(int id) {
    if (VisualizerData* shown = Selected(); shown && shown->visualizer)
        shown->visualizer->OnEndVisualize();
    const int count = static_cast<int>(visualizerDatas.size());
    // With five entries, -1 becomes 4 and 5 becomes 0.
    selectedID = id < 0 ? count - 1 : id >= count ? 0 : id;
    VisualizerData* shown = Selected();
    // A row knows its class by its vehicles: the bike row paged in car mode (the garage's
    // class switch) must not write a bike's index into the car choice.
    const VehicleType kind =
        shown && shown->customizer ? shown->customizer->vehicleType : GameEnums::vehicleType;
    if (kind == VehicleType::Bike)
        GameEnums::bikeType = static_cast<BikeType>(selectedID);
    else
        GameEnums::carType = static_cast<CarType>(selectedID);
    platform::Log::Info("SELECTED ID: {0}", selectedID);
    if (!shown) return;
    if (shown->visualizer) shown->visualizer->OnStartVisualize();
    if (shown->customizer) shown->customizer->LoadColor();
}

void VisualizationController::ChangeColor(platform::Color color) {
    if (VisualizerData* shown = Selected(); shown && shown->customizer)
        shown->customizer->ChangeColor(color);
}

void VisualizationController::GetTouch() {
    platform::UiSystem* ui = platform::UiSystem::Current();
    if (!ui) return;
    const platform::UiInput& pointer = ui->input();
    const bool down = pointer.IsPointerDown();
    // Only the tick on which the press begins sets the start point.
    if (down && !pointerWasDown) touchDown = pointer.pointerPosition();
    if (!down && pointerWasDown) {
        touchUp = pointer.pointerPosition();
        // With a threshold of 1, moving from x 300 to 200 travels -100 and steps back one entry; a
        // travel of exactly 1 does nothing.
        const float travel = touchUp.x - touchDown.x;
        if (travel < -swipeThreshHold)
            ChangeSelectedVisulizer(selectedID - 1);
        else if (travel > swipeThreshHold)
            ChangeSelectedVisulizer(selectedID + 1);
    }
    // Stored last, since both tests above need the previous tick's state.
    pointerWasDown = down;
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::VisualizationController, VisualizationController,
                         f.Field("swipeThreshHold",
                                 &Korvane::VisualizationController::swipeThreshHold),
                         f.Field("visualizerDatas",
                                 &Korvane::VisualizationController::visualizerDatas));
