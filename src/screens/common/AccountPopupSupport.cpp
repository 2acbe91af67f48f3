#include "screens/common/AccountPopupSupport.h"

#include "api/APIManager.h"
#include "platform/engine/Log.h"
#include "screens/LoadingScreen.h"
#include "ui/InformationPopup.h"
#include "ui/PopupName.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"

#include <stdexcept>

namespace Korvane::UI {

void ShowLoading() {
    if (LoadingScreen::Instance) LoadingScreen::Instance->ShowLoadingScreen(LOADING_MESSAGE);
}

void HideLoading() {
    if (LoadingScreen::Instance) LoadingScreen::Instance->HideLoadingScreen();
}

void ShowMessageOver(UISystem::Screen* screen, const std::string& text,
                     std::vector<std::function<void()>> actions) {
    UISystem::ViewController* controller = UISystem::ViewController::Instance;
    InformationPopup* popup = nullptr;
    if (controller) {
        try {
            popup = controller->GetPopup<InformationPopup>(UISystem::PopupName::InformationPopup);
        } catch (const std::out_of_range&) {
            popup = nullptr;
        }
    }
    if (!popup) {
        platform::Log::Error("No message popup for: {}", text);
        return;
    }
    popup->Show(screen ? screen : controller->currentView, text, std::move(actions));
}

bool ChangeTo(UISystem::ScreenName screen) {
    UISystem::ViewController* controller = UISystem::ViewController::Instance;
    if (!controller) {
        platform::Log::Error("No view controller to show {}", UISystem::NameOf(screen));
        return false;
    }
    return controller->ChangeScreen(screen);
}

bool ServerCallsOn() {
    return APIManager::useAPI && APIManager::Instance;
}

}  // namespace Korvane::UI
