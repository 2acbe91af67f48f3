/*
 * Drives what both result screens do. A rematch click in a practice scene goes straight to the
 * race controls; elsewhere it needs an active opponent and a granted server request first.
 * Showing, hiding, enabling and disabling each clear the popups before the base screen acts, so no
 * rematch popup is carried over from an earlier use.
 */
#include "race/RaceResultScreen.h"

#include "core/GameConstants.h"
#include "platform/device/Toast.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "race/PracticeScenes.h"
#include "race/RaceControls.h"
#include "race/RematchRequest.h"
#include "race/ResultAnimHandler.h"
#include "screens/common/AccountPopupSupport.h"
#include "ui/CanvasUtility.h"

namespace Korvane::UI {

using UISystem::CanvasUtility;

void RaceResultScreen::OnCreate() {
    Screen::OnCreate();
    buttons.Bind(playAgainButton, [this] { OnPlayAgainButtonClicked(); });
    buttons.Bind(homeButton, [this] { OnHomeButtonClicked(); });
}

void RaceResultScreen::OnPlayAgainButtonClicked() {
    // A practice has no room and no opponent to ask: its replay is the next run at once.
    if (IsPracticeScene(engine().scenes.ActiveSceneName())) {
        if (RaceControls* controls = RaceControls::Current())
            controls->OnPlayAgainButtonClicked(SentFromWinner());
        return;
    }
    // The count includes the local player, so 1 means the opponent is gone and 0 means there is no
    // room; both are refused before the server is asked.
    if (RematchRequest::ActivePlayersInRoom() <= 1) {
        platform::Toast::Show(RematchRequest::OPPONENT_LEFT);
        return;
    }
    // Read before sending, so the granted callback carries a plain bool and does not reach back
    // into the screen.
    const bool fromWinner = SentFromWinner();
    RematchRequest::Send(
        guard, [this](const std::string& message) { ShowInfoPopUp(message); },
        [fromWinner] {
            // Looked up when the reply arrives, since the controller may have changed or gone
            // while the request was under way.
            if (RaceControls* controls = RaceControls::Current())
                controls->OnPlayAgainButtonClicked(fromWinner);
            else
                platform::Log::Error("Play again: no race controller in the scene");
        });
}

void RaceResultScreen::OnHomeButtonClicked() {
    platform::SceneManager::Get().LoadScene(GameConstants::START_SCENE);
}

void RaceResultScreen::ShowPlayAgainPopup() {
    CanvasUtility::ShowPopups(this, popupViews, UISystem::PopupName::PlayAgainPopup);
}

void RaceResultScreen::HidePlayAgainPopup() {
    CanvasUtility::HideAllPopup(popupViews);
}

void RaceResultScreen::ShowInfoPopUp(const std::string& information) {
    ShowMessageOver(this, information);
}

void RaceResultScreen::Show() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Show();
}

void RaceResultScreen::Hide() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Hide();
}

void RaceResultScreen::Enable() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Enable();
    // The derived screen's answer picks the stage; a scene without a stage handler just shows the
    // screen.
    if (ResultAnimHandler::Instance) ResultAnimHandler::Instance->ShowResultStage(SentFromWinner());
}

void RaceResultScreen::Disable() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Disable();
}

}  // namespace Korvane::UI
