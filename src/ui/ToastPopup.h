#pragma once
// The controller's short-notice popup (ViewController::ShowToast): one line over everything,
// never in the way of a touch, gone by itself a moment after it became visible.
#include "platform/engine/Task.h"
#include "ui/Popup.h"

namespace Korvane::UI {

class ToastPopup : public UISystem::Popup {
public:
    static constexpr double SHOW_SECONDS = 2;  ///< real seconds it stays up

    void Enable() override;
    void Disable() override;

private:
    platform::Task<void> HideLater();

    platform::TaskHandle hiding;
};

}  // namespace Korvane::UI
