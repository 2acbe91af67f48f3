/*
 * Wires one button that closes the popup and changes to the home screen, and drops that click
 * subscription when the popup is destroyed.
 */
#include "screens/ThemePopup.h"

#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "ui/ScreenName.h"
#include "ui/ViewController.h"

namespace Korvane::UI {

void ThemePopup::OnCreate() {
    Popup::OnCreate();
    if (continueButton)
        continueSubscription =
            continueButton->onClick.Subscribe([this] { OnContinueButtonClicked(); });
}

void ThemePopup::OnDestroy() {
    // Zero means that nothing was subscribed, as when the layout has no button.
    if (continueButton && continueSubscription)
        continueButton->onClick.Unsubscribe(continueSubscription);
}

void ThemePopup::OnContinueButtonClicked() {
    // Closing comes before the controller check, so the popup goes away even when no screen change
    // can follow.
    Disable();
    if (!UISystem::ViewController::Instance) {
        platform::Log::Error("ThemePopup: no view controller in the scene");
        return;
    }
    UISystem::ViewController::Instance->ChangeScreen(UISystem::ScreenName::HomeScreen);
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::ThemePopup, ThemePopup, UISystem::BaseUI::Fields(f),
                         f.Field("continueButton", &Korvane::UI::ThemePopup::continueButton));
