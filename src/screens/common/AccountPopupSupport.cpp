#include "screens/common/AccountPopupSupport.h"

#include "api/APIManager.h"
#include "platform/engine/Log.h"
#include "platform/widgets/UiInput.h"
#include "platform/widgets/UiSystem.h"
#include "screens/LoadingScreen.h"
#include "ui/InformationPopup.h"
#include "ui/Popup.h"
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

bool BackPressed(const platform::Engine& engine) {
    platform::UiSystem* ui = platform::UiSystem::Of(engine);
    return ui && ui->input().BackPressedThisFrame();
}

bool IsBackKeyFor(const platform::Engine& engine, const UISystem::Popup& popup) {
    if (!BackPressed(engine)) return false;
    // A message shown over the popup does not take the key: it closes by itself.
    if (const UISystem::Screen* screen = popup.parentScreen) {
        for (auto above = screen->visibleBaseUI.rbegin(); above != screen->visibleBaseUI.rend();
             ++above) {
            if (*above == &popup) break;
            if (!dynamic_cast<const InformationPopup*>(*above)) return false;
        }
    }
    return true;
}

}  // namespace Korvane::UI
