/*
 * Runs the update prompt's two buttons and keeps its popup list in step with its visibility.
 * Update opens the store page and leaves the prompt up, while Continue records the postponement,
 * disables the prompt and goes to the lobby. Show, Hide, Enable and Disable first pass popupViews
 * to DisablePopup and then call the base popup.
 */
#include "screens/AppUpdatePopup.h"

#include "platform/device/UrlOpener.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "screens/common/ScreenNavigation.h"
#include "ui/CanvasUtility.h"

namespace Korvane::UI {

using UISystem::CanvasUtility;

void AppUpdatePopup::OnCreate() {
    Popup::OnCreate();
    buttons.Bind(updateButton, [this] { OnUpdateButtonClicked(); });
    buttons.Bind(continueButton, [this] { OnContinueButtonClicked(); });
}

std::string AppUpdatePopup::StorePageUrl() {
    return platform::UrlOpener::StorePageUrl();
}

void AppUpdatePopup::OnUpdateButtonClicked() {
    // A refused address is logged and recorded by the opener.
    platform::UrlOpener::Open(StorePageUrl());
}

void AppUpdatePopup::OnContinueButtonClicked() {
    // Set before the lobby opens, so that its login check already finds the prompt postponed.
    postponedThisRun = true;
    Disable();
    GoToScreen(UISystem::ScreenName::RaceSelectionScreen, "AppUpdatePopup");
}

void AppUpdatePopup::Show(UISystem::Screen* screen, bool changeOrientation) {
    CanvasUtility::DisablePopup(popupViews);
    Popup::Show(screen, changeOrientation);
}

void AppUpdatePopup::Hide() {
    CanvasUtility::DisablePopup(popupViews);
    Popup::Hide();
}

void AppUpdatePopup::Enable() {
    CanvasUtility::DisablePopup(popupViews);
    Popup::Enable();
}

void AppUpdatePopup::Disable() {
    // Disabling the listed popups comes before the base call here as in the other three overrides;
    // a new way to show or close the prompt needs the same step.
    CanvasUtility::DisablePopup(popupViews);
    Popup::Disable();
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::AppUpdatePopup, AppUpdatePopup, UISystem::BaseUI::Fields(f),
                         f.Field("updateButton", &Korvane::UI::AppUpdatePopup::updateButton),
                         f.Field("continueButton", &Korvane::UI::AppUpdatePopup::continueButton));
