#pragma once
// A plain popup: shown and hidden by whoever opens it, with no behaviour of its own.
#include "ui/Popup.h"

namespace Korvane::UI {

class ConfirmationPopup : public UISystem::Popup {};

}  // namespace Korvane::UI
