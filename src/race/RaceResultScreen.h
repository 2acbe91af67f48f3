#pragma once
// What the winner and loser screens share: the rematch request (refused at once when the
// opponent has gone, else asked of the server first), the rematch popup that answers the
// opponent's request, and the way home. Opening one puts the player's vehicle on the matching
// result stage, when the scene has one.
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/PopupList.h"
#include "ui/Screen.h"

#include <string>

namespace platform {
class Button;
}

namespace Korvane::UI {

class RaceResultScreen : public UISystem::Screen, public UISystem::PopupList {
public:
    platform::Button* playAgainButton = nullptr;
    platform::Button* homeButton = nullptr;

    /// The opponent gone: the toast "Opponent left the race" and nothing sent. Otherwise the
    /// server is asked for a race and, granted, the request goes to the opponent.
    void OnPlayAgainButtonClicked();
    void OnHomeButtonClicked();
    void ShowPlayAgainPopup();
    void HidePlayAgainPopup();
    /// A message over this screen that closes by itself.
    void ShowInfoPopUp(const std::string& information);

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    using UISystem::Screen::Show;
    void Show() override;
    void Hide() override;
    void Enable() override;
    void Disable() override;

protected:
    /// Whether the rematch request says it comes from the winner.
    virtual bool SentFromWinner() const = 0;

    ButtonBindings buttons;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
