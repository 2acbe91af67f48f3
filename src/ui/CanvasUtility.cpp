/*
 * Works through a screen's own popup records: it opens the first usable one with a given name, or
 * hides or disables them all, passing over records without a popup.
 */
#include "ui/CanvasUtility.h"

#include "ui/Popup.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"

namespace UISystem {

std::string CanvasUtility::NotFound(PopupName popupName) {
    return fmt::format("{} Could not be found in given list", NameOf(popupName));
}

bool CanvasUtility::ShowPopups(Screen* screen, const std::vector<PopupView>& popups,
                               PopupName popupName) {
    for (const PopupView& view : popups) {
        if (view.popupName != popupName || !view.popup) continue;
        Popup* popup = view.popup;
        popup->parentScreen = screen;
        // The draw order is read before the popup joins the stack, since it is that of the topmost
        // entry: over a top at 4 the popup gets 5. Without a screen it keeps its own order and
        // joins no stack.
        if (screen) {
            popup->SetSortingOrder(screen->GetSortingOrder() + 1);
            screen->HideUnncessoryBaseUI(popup);
        }
        popup->Show();
        return true;
    }
    platform::Log::Info("{}", NotFound(popupName));
    return false;
}

void CanvasUtility::ShowPopups(Screen* screen, PopupName popupName) {
    ViewController::Instance->GetPopup<Popup>(popupName)->Show(screen, true);
}

void CanvasUtility::HideAllPopup(const std::vector<PopupView>& popupViews) {
    for (const PopupView& view : popupViews)
        if (view.popup) view.popup->Hide();
}

void CanvasUtility::DisablePopup(const std::vector<PopupView>& popups) {
    for (const PopupView& view : popups)
        if (view.popup) view.popup->Disable();
}

}  // namespace UISystem
