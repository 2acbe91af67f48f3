/*
 * Keeps the exit popup and the text backdrops of the in-race screen in step with what is on show.
 * The exit button and the back key both end in ExitGame, which works as a toggle on the popup
 * list. After each frame's updates the backdrops are matched to their texts, and the screen hides
 * itself once the winner screen's canvas is on. The four visibility overrides close the popups
 * before the base call, so no confirmation outlives a change of visibility.
 */
#include "race/GameplayScreen.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"
#include "race/RaceScreenLookup.h"
#include "race/RaceWinnerScreen.h"
#include "ui/CanvasUtility.h"
#include "ui/Popup.h"

#include <algorithm>

namespace Korvane::UI {

using UISystem::CanvasUtility;
using UISystem::PopupName;

void GameplayScreen::OnCreate() {
    Screen::OnCreate();
    buttons.Bind(exitButton, [this] { ExitGame(); });
}

void GameplayScreen::Back() {
    Screen::Back();
    ExitGame();
}

void GameplayScreen::ExitGame() {
    if (IsExitPopupOpen()) {
        // The result needs no null check, because IsExitPopupOpen is true only when this same
        // lookup finds the popup.
        FindListedPopup(popupViews, PopupName::ExitRacePopup)->Hide();
        return;
    }
    platform::Log::Info("{}", EXIT_LOG);
    CanvasUtility::ShowPopups(this, popupViews, PopupName::ExitRacePopup);
}

bool GameplayScreen::IsExitPopupOpen() const {
    const UISystem::Popup* popup = FindListedPopup(popupViews, PopupName::ExitRacePopup);
    return popup && popup->isActive();
}

void GameplayScreen::OnLateUpdate() {
    FollowTexts();
    // Testing isActive first spares the search for the winner screen while this screen is already
    // hidden.
    if (isActive() && WinnerScreenUp()) Hide();
}

void GameplayScreen::FollowTexts() {
    // The lists are paired by index, and the shorter one sets the limit: with three badges and two
    // texts, the third badge is left as it is.
    const size_t count = std::min(badges.size(), badgeTexts.size());
    for (size_t i = 0; i < count; ++i) {
        if (!badges[i]) continue;
        const platform::Text* text = badgeTexts[i];
        const bool drawn =
            text && text->enabled() && text->gameObject().activeSelf() && !text->text.empty();
        // SetActive is called only on a real change, since this runs every frame.
        if (badges[i]->activeSelf() != drawn) badges[i]->SetActive(drawn);
    }
}

bool GameplayScreen::WinnerScreenUp() const {
    const RaceWinnerScreen* winner =
        FindScreenOfScene<RaceWinnerScreen>(UISystem::ScreenName::WinnerScreen);
    // The winner screen can exist in the scene without being shown, so finding it is not enough;
    // its canvas must be enabled.
    return winner && winner->IsCanvasEnable();
}

void GameplayScreen::Show() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Show();
}

void GameplayScreen::Hide() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Hide();
}

void GameplayScreen::Enable() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Enable();
}

void GameplayScreen::Disable() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Disable();
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::GameplayScreen, GameplayScreen, UISystem::BaseUI::Fields(f),
                         f.Field("footer", &Korvane::UI::GameplayScreen::footer),
                         f.Field("resetButton", &Korvane::UI::GameplayScreen::resetButton),
                         f.Field("exitButton", &Korvane::UI::GameplayScreen::exitButton),
                         f.Field("badges", &Korvane::UI::GameplayScreen::badges),
                         f.Field("badgeTexts", &Korvane::UI::GameplayScreen::badgeTexts));
