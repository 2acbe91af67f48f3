/*
 * Keeps the stack of panels drawn over a page and switches the page's modules. Showing the page
 * cuts the stack back to the page alone; popups join it on opening and leave it on hiding, and its
 * last entry decides the draw order reported to the next popup. The stack holds plain pointers and
 * deletes none of them.
 */
#include "ui/Screen.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "ui/Module.h"

#include <algorithm>

namespace UISystem {

void Screen::OnCreate() {
    BaseUI::OnCreate();
    visibleBaseUI = {this};
}

void Screen::Show() {
    visibleBaseUI.clear();
    visibleBaseUI.push_back(this);
    Show(true);
}

// Null closes the current module without opening another. Passing the current module hides it and
// shows it again.
void Screen::ChangeModule(Module* targetModule) {
    if (currentModule) currentModule->Hide();
    if (targetModule) targetModule->Show();
    currentModule = targetModule;
}

void Screen::HideModule(std::span<Module* const> modules) {
    for (Module* module : modules)
        if (module) module->Disable();
}

void Screen::AddPopup(BaseUI* popup) {
    visibleBaseUI.push_back(popup);
}

void Screen::HideUnncessoryBaseUI(BaseUI* baseUI) {
    visibleBaseUI.push_back(baseUI);
    // Signed on purpose: with 2 entries and a layer of 3 the bound below is -2 and the loop is
    // skipped, where an unsigned bound would wrap.
    const long count = static_cast<long>(visibleBaseUI.size());
    const long maxLayer = visibleBaseUI.back()->maxVisibleLayer;
    // Lower layers stay drawn: the stack only ever switches canvases on.
    for (long i = 0; i < count - maxLayer - 1; ++i)
        visibleBaseUI[static_cast<size_t>(i)]->ToggleCanvas(true);
}

void Screen::ShowNcessoryBaseUI(BaseUI* baseUI) {
    RemoveFromVisibleList(baseUI);
    if (visibleBaseUI.empty()) return;
    const long count = static_cast<long>(visibleBaseUI.size());
    const long maxLayer = visibleBaseUI.back()->maxVisibleLayer;
    for (long i = 0; i < count - maxLayer; ++i)
        visibleBaseUI[static_cast<size_t>(i)]->ToggleCanvas(true);
}

// Removes the first match; an entry that is not on the stack is ignored.
void Screen::RemoveFromVisibleList(BaseUI* baseUI) {
    auto found = std::find(visibleBaseUI.begin(), visibleBaseUI.end(), baseUI);
    if (found != visibleBaseUI.end()) visibleBaseUI.erase(found);
}

int Screen::GetSortingOrder() const {
    // The qualified call reads the entry's own order and cannot come back here when the top entry
    // is this screen.
    return visibleBaseUI.empty() ? BaseUI::GetSortingOrder()
                                 : visibleBaseUI.back()->BaseUI::GetSortingOrder();
}

}  // namespace UISystem

KV_REGISTER_COMPONENT_AS(UISystem::Screen, Screen, UISystem::BaseUI::Fields(f));
