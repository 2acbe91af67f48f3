/*
 * Runs the sign-out as one straight sequence under the loading overlay: the notice to the server,
 * the local login state, then the move to SignupScreen.
 */
#include "screens/LogoutPopup.h"

#include "api/APIManager.h"
#include "core/GameConstants.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"

namespace Korvane::UI {

void LogoutPopup::OnCreate() {
    Popup::OnCreate();
    buttons.Bind(yesButton, [this] { OnYesButton(); });
    buttons.Bind(continueButton, [this] { Hide(); });
}

void LogoutPopup::OnYesButton() {
    ShowLoading();
    // The request has its form, key included, before the key leaves the device.
    if (ServerCallsOn()) APIManager::Instance->LogOutExistingUser();
    // These steps stand outside the condition above, so they run whether or not a request was
    // sent.
    GameConstants::Login = false;
    GameConstants::AuthKey.Delete();
    Hide();
    // Lowered here because no reply callback exists that could do it later.
    HideLoading();
    GoToScreen(UISystem::ScreenName::SignupScreen, "LogoutPopup");
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::LogoutPopup, LogoutPopup, UISystem::BaseUI::Fields(f),
                         f.Field("yesButton", &Korvane::UI::LogoutPopup::yesButton),
                         f.Field("continueButton", &Korvane::UI::LogoutPopup::continueButton));
