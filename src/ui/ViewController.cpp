/*
 * Builds name-to-object tables from the scene's parallel lists, then uses them to switch screens
 * and to open or close popups. Creation must come before start, which disables everything listed
 * and shows the initial screen through the same path as later changes. Each update passes the back
 * key to the current screen and compares the network state with a flag that tells whether the
 * warning is up. Navigation calls log an unknown name and return false, while the typed getters
 * throw.
 */
#include "ui/ViewController.h"

#include "platform/device/Connectivity.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/UiSystem.h"
#include "ui/InformationPopup.h"
#include "ui/NavBar.h"
#include "ui/Popup.h"
#include "ui/Screen.h"

namespace UISystem {

void ViewController::OnCreate() {
    Instance = this;
    if (screenObjects.size() != screenNames.size() || popupObjects.size() != popupNames.size())
        platform::Log::Error("{}: the screen or popup lists and their names differ in length",
                             gameObject().name);
    screens.clear();
    // The shorter list decides: three screens with two names give two entries. A missing
    // navigation bar flag counts as false and is not reported above.
    for (size_t i = 0; i < std::min(screenObjects.size(), screenNames.size()); ++i)
        screens.push_back(
            {screenObjects[i], screenNames[i], i < screenHasNavBar.size() && screenHasNavBar[i]});
    popups = ZipPopupViews(popupObjects, popupNames);
}

void ViewController::OnStart() {
    // Keeping the display awake is the device's business; the desktop build has no sleep.
    for (const ScreenView& view : screens)
        if (view.screen) view.screen->Disable();
    for (const PopupView& view : popups)
        if (view.popup) view.popup->Disable();
    // The toast has its own field and need not be in the popup list, so the loop above may not
    // reach it.
    if (toast) toast->Disable();
    ChangeScreen(initScreen);
}

void ViewController::OnDestroy() {
    // If another controller has already taken Instance, it must keep it.
    if (Instance == this) Instance = nullptr;
}

void ViewController::OnUpdate() {
    platform::UiSystem* ui = platform::UiSystem::Of(engine());
    if (ui && ui->input().BackPressedThisFrame() && currentView) currentView->Back();
    const bool reachable = platform::Connectivity::Current().IsReachable();
    // The flag, raised in ShowInfoPopUp, keeps the warning from being reopened every frame.
    // Closing the message runs the callback, which lowers the flag, so a later update warns again
    // while the network is still away.
    if (!reachable && !showingInternetPopup) {
        ShowInfoPopUp(NO_INTERNET_MESSAGE, [this] { showingInternetPopup = false; });
        return;
    }
    if (reachable && showingInternetPopup) {
        showingInternetPopup = false;
        if (popup) popup->Hide();
    }
}

const ScreenView* ViewController::LookUpScreen(ScreenName name) const {
    for (const ScreenView& view : screens)
        if (view.screenName == name) return &view;
    return nullptr;
}

const PopupView* ViewController::LookUpPopup(PopupName name) const {
    for (const PopupView& view : popups)
        if (view.popupName == name) return &view;
    return nullptr;
}

// For callers that cannot go on without an entry. The entry found may still hold a null screen, so
// the pointer needs its own check.
const ScreenView& ViewController::FindScreen(ScreenName name) const {
    if (const ScreenView* view = LookUpScreen(name)) return *view;
    throw std::out_of_range(fmt::format("{}: screen {} is not in the controller's list",
                                        gameObject().name, NameOf(name)));
}

const PopupView& ViewController::FindPopup(PopupName name) const {
    if (const PopupView* view = LookUpPopup(name)) return *view;
    throw std::out_of_range(fmt::format("{}: popup {} is not in the controller's list",
                                        gameObject().name, NameOf(name)));
}

bool ViewController::ChangeScreen(ScreenName screen) {
    // Looked up before anything is hidden: a missing screen must not leave a blank window.
    const ScreenView* view = LookUpScreen(screen);
    if (!view || !view->screen) {
        platform::Log::Error("{}: screen {} is not in the controller's list; {} stays",
                             gameObject().name, NameOf(screen),
                             currentView ? currentView->gameObject().name : "no screen");
        return false;
    }
    // On the first change there is no current screen, so nothing is hidden and previousView stays
    // null. Asking for the screen already shown hides it and shows it again, and previousView is
    // then that same screen.
    if (currentView) {
        previousView = currentView;
        currentView->Hide();
    }
    currentView = view->screen;
    currentView->Show();
    return true;
}

bool ViewController::ShowPopup(PopupName popupName) {
    platform::Log::Info("ShowPopup {}", NameOf(popupName));
    const PopupView* view = LookUpPopup(popupName);
    if (!view || !view->popup) {
        platform::Log::Error("{}: popup {} is not in the controller's list", gameObject().name,
                             NameOf(popupName));
        return false;
    }
    view->popup->Show();
    return true;
}

bool ViewController::HidePopup(PopupName popupName) {
    const PopupView* view = LookUpPopup(popupName);
    if (!view || !view->popup) {
        platform::Log::Error("{}: popup {} is not in the controller's list", gameObject().name,
                             NameOf(popupName));
        return false;
    }
    view->popup->Hide();
    return true;
}

void ViewController::ShowInfoPopUp(const std::string& information, std::function<void()> action) {
    showingInternetPopup = true;
    popup = GetPopup<Korvane::UI::InformationPopup>(PopupName::InformationPopup);
    // The false turns off the automatic close, so the message stays until it is closed or, for the
    // connectivity warning, until the network is back.
    if (popup) popup->Show(currentView, information, false, {std::move(action)});
}

void ViewController::ShowToast(const std::string& description, float) {
    if (!toast) return;
    toast->Fill(description);
    // Shown without a screen, so the toast is not put on the current screen's stack.
    toast->Show();
}

void ViewController::HideScreen(ScreenName) {
    if (currentView) currentView->Hide();
}

void ViewController::HideSelectedScreen(ScreenName screen) {
    // The named screen becomes the current one although it is then hidden, so the back key and
    // RedrawView go to it from here on. An unknown name throws before currentView changes.
    currentView = FindScreen(screen).screen;
    if (currentView) currentView->Hide();
}

void ViewController::RedrawView() {
    if (currentView) currentView->Redraw();
}

void ViewController::SetMaxLayerOfScreen() {
    // Replaces the default of 2, or the layout's own value, on every listed screen, leaving one
    // layer under the top that counts as visible.
    for (const ScreenView& view : screens)
        if (view.screen) view.screen->maxVisibleLayer = 1;
}

}  // namespace UISystem

// The scene keys "screens" and "popups" fill screenObjects and popupObjects; the vectors named
// screens and popups are built from these in OnCreate.
KV_REGISTER_COMPONENT_AS(UISystem::ViewController, ViewController,
                         f.Field("initScreen", &UISystem::ViewController::initScreen),
                         f.Field("screens", &UISystem::ViewController::screenObjects),
                         f.Field("screenNames", &UISystem::ViewController::screenNames),
                         f.Field("screenHasNavBar", &UISystem::ViewController::screenHasNavBar),
                         f.Field("popups", &UISystem::ViewController::popupObjects),
                         f.Field("popupNames", &UISystem::ViewController::popupNames),
                         f.Field("navBar", &UISystem::ViewController::navBar),
                         f.Field("toast", &UISystem::ViewController::toast));
