#pragma once
// The navigation controller of one scene: switches the current screen, opens and closes
// popups by identifier, passes the back key to the current screen and raises the connectivity
// warning when the network goes away. Instance is the controller of the scene now loaded.
//
// A scene file lists the entries as parallel lists, matched by position:
//     "screens": ["Canvas/Home", ...], "screenNames": ["HomeScreen", ...],
//     "popups": ["Canvas/Info", ...], "popupNames": ["InformationPopup", ...]
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "ui/PopupName.h"
#include "ui/PopupView.h"
#include "ui/ScreenName.h"
#include "ui/ScreenView.h"

#include <fmt/format.h>

#include <functional>
#include <stack>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvane::UI {
class InformationPopup;
}

namespace UISystem {

class NavBar;
class Popup;
class Screen;

class ViewController : public platform::Component {
public:
    static inline ViewController* Instance = nullptr;
    static constexpr const char* NO_INTERNET_MESSAGE = "Cannot connect to internet, please check.";

    Screen* currentView = nullptr;
    Screen* previousView = nullptr;
    ScreenName initScreen = ScreenName::None;
    std::vector<ScreenView> screens;
    std::vector<PopupView> popups;
    NavBar* navBar = nullptr;
    Popup* toast = nullptr;
    std::stack<ScreenName> screenStack;
    bool showingInternetPopup = false;
    Korvane::UI::InformationPopup* popup = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// False for a screen not in `screens`: logged, and the current screen stays shown.
    bool ChangeScreen(ScreenName screen);
    /// False, logged, for a popup not in `popups`.
    bool ShowPopup(PopupName popupName);
    bool HidePopup(PopupName popupName);

    template <typename T>
    T* GetScreen(ScreenName sName) const {
        return dynamic_cast<T*>(FindScreen(sName).screen);
    }
    template <typename T>
    T* GetPopup(PopupName sName) const {
        return dynamic_cast<T*>(FindPopup(sName).popup);
    }

    void ShowInfoPopUp(const std::string& information, std::function<void()> action);
    /// `delay` is accepted and not used.
    void ShowToast(const std::string& description, float delay);
    /// Hides the current screen whatever the argument.
    void HideScreen(ScreenName screen);
    void HideSelectedScreen(ScreenName screen);
    void RedrawView();
    void SetMaxLayerOfScreen();

    /// The scene file's parallel lists, zipped into screens and popups on creation.
    std::vector<Screen*> screenObjects;
    std::vector<ScreenName> screenNames;
    std::vector<bool> screenHasNavBar;
    std::vector<Popup*> popupObjects;
    std::vector<PopupName> popupNames;

private:
    /// The first entry with the name, or null.
    const ScreenView* LookUpScreen(ScreenName name) const;
    const PopupView* LookUpPopup(PopupName name) const;
    /// The same, throwing std::out_of_range when there is none.
    const ScreenView& FindScreen(ScreenName name) const;
    const PopupView& FindPopup(PopupName name) const;
};

}  // namespace UISystem
