#include "screens/BikePopup.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "screens/common/AccountPopupSupport.h"

namespace Korvane::UI {

void BikePopup::OnCreate() {
    Popup::OnCreate();
    buttons.Bind(continueButton, [this] { OnContinueButton(); });
}

void BikePopup::OnContinueButton() {
    Disable();
    ChangeTo(UISystem::ScreenName::HomeScreen);
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::BikePopup, BikePopup, UISystem::BaseUI::Fields(f),
                         f.Field("continueButton", &Korvane::UI::BikePopup::continueButton));
