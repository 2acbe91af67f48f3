/*
 * Finishes the base class's Show and then immediately requests the next screen, chosen by
 * GameConstants::Login, the flag SignupOtpPopup sets once a code is accepted.
 */
#include "screens/SplashScreen.h"

#include "core/GameConstants.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "screens/common/ScreenNavigation.h"

namespace Korvane::UI {

void SplashScreen::Show() {
    Screen::Show();
    GoToScreen(GameConstants::Login ? UISystem::ScreenName::AssetBundleDownloadScreen
                                    : UISystem::ScreenName::SignupScreen,
               "SplashScreen");
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::SplashScreen, SplashScreen, UISystem::BaseUI::Fields(f));
