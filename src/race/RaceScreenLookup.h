#pragma once
// Lookups of the race screens that answer "not here" instead of throwing: the race scenes and
// the practice scenes hold different sets of screens and popups, and a missing one is a choice
// of the scene, not a fault of the frame.
#include "ui/Popup.h"
#include "ui/PopupName.h"
#include "ui/PopupView.h"
#include "ui/Screen.h"
#include "ui/ScreenName.h"
#include "ui/ScreenView.h"
#include "ui/ViewController.h"

#include <vector>

namespace Korvane::UI {

/// The first popup of the list with that name, or null.
inline UISystem::Popup* FindListedPopup(const std::vector<UISystem::PopupView>& popups,
                                        UISystem::PopupName name) {
    for (const UISystem::PopupView& view : popups)
        if (view.popupName == name) return view.popup;
    return nullptr;
}

/// The screen of that name of the scene's controller as T, or null.
template <typename T>
T* FindScreenOfScene(UISystem::ScreenName name) {
    const UISystem::ViewController* controller = UISystem::ViewController::Instance;
    if (!controller) return nullptr;
    for (const UISystem::ScreenView& view : controller->screens)
        if (view.screenName == name) return dynamic_cast<T*>(view.screen);
    return nullptr;
}

/// The popup of that name of the scene's controller as T, or null.
template <typename T>
T* FindPopupOfScene(UISystem::PopupName name) {
    const UISystem::ViewController* controller = UISystem::ViewController::Instance;
    return controller ? dynamic_cast<T*>(FindListedPopup(controller->popups, name)) : nullptr;
}

}  // namespace Korvane::UI
