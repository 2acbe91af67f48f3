/*
 * Switches one vehicle row and the shared stage on and off together. The index in shown ties the
 * methods together: Show sets it, Row turns it into a row or null, and Select and Hide act on
 * whatever Row returns, with -1 meaning no row.
 */
#include "screens/common/ShowroomView.h"

#include "content/showroom/VisualizationController.h"
#include "platform/engine/GameObject.h"

namespace Korvane::UI {

void ShowroomView::HideAll() {
    for (VisualizationController* row : rows)
        if (row) row->gameObject().SetActive(false);
    if (stage) stage->SetActive(false);
    shown = -1;
}

VisualizationController* ShowroomView::Row() const {
    if (shown < 0 || static_cast<size_t>(shown) >= rows.size()) return nullptr;
    return rows[static_cast<size_t>(shown)];
}

void ShowroomView::Show(VehicleType vehicleType, int model) {
    // Hide must run before shown changes, because it finds the old row through that index.
    Hide();
    if (stage) stage->SetActive(true);
    shown = static_cast<int>(vehicleType);
    VisualizationController* row = Row();
    if (!row) return;
    row->gameObject().SetActive(true);
    // With 4 entries, model 4 is refused by Select, so the row's own selectedID is applied
    // instead.
    if (!Select(model)) row->ChangeSelectedVisulizer(row->selectedID);
}

bool ShowroomView::Select(int model) {
    VisualizationController* row = Row();
    if (!row || model < 0 || static_cast<size_t>(model) >= row->visualizerDatas.size())
        return false;
    row->ChangeSelectedVisulizer(model);
    return true;
}

void ShowroomView::Hide() {
    if (VisualizationController* row = Row()) row->gameObject().SetActive(false);
    if (stage) stage->SetActive(false);
    shown = -1;
}

}  // namespace Korvane::UI
