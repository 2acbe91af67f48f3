#include "ui/ToastPopup.h"

#include "platform/engine/Awaitables.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane::UI {

void ToastPopup::Enable() {
    Popup::Enable();
    StopTask(hiding);
    hiding = StartTask(HideLater());
}

void ToastPopup::Disable() {
    StopTask(hiding);
    Popup::Disable();
}

platform::Task<void> ToastPopup::HideLater() {
    co_await platform::WaitRealtime{SHOW_SECONDS};
    // Ends here: hiding disables the popup, which must not stop the task that is running.
    hiding = {};
    Hide();
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::ToastPopup, ToastPopup, UISystem::BaseUI::Fields(f));
