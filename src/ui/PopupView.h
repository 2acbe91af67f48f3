#pragma once
// One popup a screen (or the controller) may open, with its identifier.
#include "ui/PopupName.h"

namespace UISystem {

class Popup;

struct PopupView {
    Popup* popup = nullptr;
    PopupName popupName = PopupName::None;
};

}  // namespace UISystem
