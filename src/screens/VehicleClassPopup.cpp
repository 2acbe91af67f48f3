/*
 * Binds the continue button once the base popup is created; a press disables the popup first, then
 * changes to HomeScreen.
 */
#include "screens/VehicleClassPopup.h"

#include "platform/widgets/Button.h"
#include "screens/common/AccountPopupSupport.h"

namespace Korvane::UI {

void VehicleClassPopup::OnCreate() {
    Popup::OnCreate();
    buttons.Bind(continueButton, [this] { OnContinueButton(); });
}

void VehicleClassPopup::OnContinueButton() {
    Disable();
    ChangeTo(UISystem::ScreenName::HomeScreen);
}

}  // namespace Korvane::UI
