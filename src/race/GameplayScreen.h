#pragma once
// The in-race screen drawn over the driving view: the rank panel of both players, the pre-race
// countdown, the race timer of a timed race, the recentre button with its attempts and the way
// out of the race. The race scene and its timers write into its widgets; the screen itself only
// opens the exit confirmation (the exit button and the back key) and steps aside once the
// winner screen is up.
#include "platform/engine/Event.h"
#include "screens/common/ButtonBindings.h"
#include "ui/PopupList.h"
#include "ui/Screen.h"

#include <vector>

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace Korvane::UI {

class GameplayScreen : public UISystem::Screen, public UISystem::PopupList {
public:
    static constexpr const char* EXIT_LOG = "Show Exit Game confirmation popup.";

    platform::GameObject* footer = nullptr;
    platform::Button* resetButton = nullptr;  ///< the recentre button
    platform::Button* exitButton = nullptr;
    /// Backdrops that are drawn only while the text they carry is: the timers show and hide
    /// their texts, and an empty backdrop over the road would read as a fault.
    std::vector<platform::GameObject*> badges;
    std::vector<platform::Text*> badgeTexts;  ///< parallel to badges

    /// The back key during a race: the base handling, then the exit confirmation.
    void Back() override;
    /// Logs and opens the exit confirmation over this screen; closes it when it is open.
    void ExitGame();
    bool IsExitPopupOpen() const;

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void OnLateUpdate() override;
    using UISystem::Screen::Show;
    void Show() override;
    void Hide() override;
    void Enable() override;
    void Disable() override;

private:
    void FollowTexts();
    bool WinnerScreenUp() const;

    ButtonBindings buttons;
};

}  // namespace Korvane::UI
