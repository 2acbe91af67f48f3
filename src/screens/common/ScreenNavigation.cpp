#include "screens/common/ScreenNavigation.h"

#include "integrations/AnalyticsTracker.h"
#include "platform/engine/Log.h"
#include "screens/LoadingScreen.h"
#include "ui/InformationPopup.h"
#include "ui/PopupName.h"
#include "ui/ViewController.h"

#include <fmt/format.h>
#include <cmath>

namespace Korvane::UI {

bool GoToScreen(UISystem::ScreenName to, std::string_view from) {
    UISystem::ViewController* controller = UISystem::ViewController::Instance;
    if (!controller) {
        platform::Log::Error("No view controller to show {}", UISystem::NameOf(to));
        return false;
    }
    if (!controller->ChangeScreen(to)) return false;
    if (AnalyticsTracker::Instance)
        AnalyticsTracker::Instance->ScreenVisit(UISystem::NameOf(to), from);
    return true;
}

void ShowMessage(const std::string& text) {
    UISystem::ViewController* controller = UISystem::ViewController::Instance;
    auto* popup =
        controller ? controller->GetPopup<InformationPopup>(UISystem::PopupName::InformationPopup)
                   : nullptr;
    if (!popup) {
        platform::Log::Error("No message popup for: {}", text);
        return;
    }
    popup->Show(controller->currentView, text, {});
}

void RaiseLoading(const std::string& message) {
    if (LoadingScreen::Instance) LoadingScreen::Instance->ShowLoadingScreen(message);
}

void LowerLoading() {
    if (LoadingScreen::Instance) LoadingScreen::Instance->HideLoadingScreen();
}

std::string FormatCount(float count) {
    if (std::floor(count) == count) return fmt::format("{:.0f}", count);
    return fmt::format("{}", count);
}

}  // namespace Korvane::UI
