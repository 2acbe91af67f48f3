#include "screens/CarPopup.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "screens/common/AccountPopupSupport.h"

namespace Korvane::UI {

void CarPopup::OnCreate() {
    Popup::OnCreate();
    buttons.Bind(continueButton, [this] { OnContinueButton(); });
}

void CarPopup::OnContinueButton() {
    Disable();
    ChangeTo(UISystem::ScreenName::HomeScreen);
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::CarPopup, CarPopup, UISystem::BaseUI::Fields(f),
                         f.Field("continueButton", &Korvane::UI::CarPopup::continueButton));
