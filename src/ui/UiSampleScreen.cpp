/*
 * Connects three optional buttons to navigation, to the screen's own popup list and to the shared
 * message popup. Subscriptions are made on creation and released on destruction. Showing, hiding
 * or disabling the screen first disables its listed popups, then runs the base behaviour.
 */
#include "ui/UiSampleScreen.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "ui/CanvasUtility.h"
#include "ui/InformationPopup.h"
#include "ui/ViewController.h"

namespace Korvane::UI {

using UISystem::CanvasUtility;
using UISystem::ViewController;

void UiSampleScreen::OnCreate() {
    Screen::OnCreate();
    // The handlers read nextScreen, popupToOpen and message when clicked, so a value changed after
    // creation counts.
    Bind(nextButton, [this] { ViewController::Instance->ChangeScreen(nextScreen); });
    Bind(popupButton, [this] { CanvasUtility::ShowPopups(this, popupViews, popupToOpen); });
    Bind(messageButton, [this] { ShowInfoPopUp(message); });
}

void UiSampleScreen::OnDestroy() {
    // The handlers capture this screen, so they must not outlive it on the buttons.
    for (const Binding& binding : bindings)
        binding.button->onClick.Unsubscribe(binding.id);
    bindings.clear();
}

void UiSampleScreen::Bind(platform::Button* button, std::function<void()> handler) {
    if (button) bindings.push_back({button, button->onClick.Subscribe(std::move(handler))});
}

void UiSampleScreen::Show() {
    // Disabling does not unstack the popups; Screen::Show then forgets the stacked ones, so the
    // screen starts with neither open popups nor stale entries.
    CanvasUtility::DisablePopup(popupViews);
    Screen::Show();
}

void UiSampleScreen::Hide() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Hide();
}

void UiSampleScreen::Disable() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Disable();
}

void UiSampleScreen::Back() {
    if (backScreen != UISystem::ScreenName::None)
        ViewController::Instance->ChangeScreen(backScreen);
}

void UiSampleScreen::ShowInfoPopUp(const std::string& information) {
    auto* info =
        ViewController::Instance->GetPopup<InformationPopup>(UISystem::PopupName::InformationPopup);
    // An unlisted name has already thrown in the lookup; null here means an empty entry or a popup
    // of another type, and the message is dropped. The empty list means that closing runs no
    // callback.
    if (info) info->Show(this, information, {});
}

}  // namespace Korvane::UI

// The popup lists need no entries here: BaseUI::Fields adds them because the class derives from
// PopupList.
KV_REGISTER_COMPONENT_AS(Korvane::UI::UiSampleScreen, UiSampleScreen, UISystem::BaseUI::Fields(f),
                         f.Field("nextScreen", &Korvane::UI::UiSampleScreen::nextScreen),
                         f.Field("backScreen", &Korvane::UI::UiSampleScreen::backScreen),
                         f.Field("popupToOpen", &Korvane::UI::UiSampleScreen::popupToOpen),
                         f.Field("message", &Korvane::UI::UiSampleScreen::message),
                         f.Field("nextButton", &Korvane::UI::UiSampleScreen::nextButton),
                         f.Field("popupButton", &Korvane::UI::UiSampleScreen::popupButton),
                         f.Field("messageButton", &Korvane::UI::UiSampleScreen::messageButton));
