#pragma once
// The result screen of the player who won: the amount won (written by the race controller),
// the rematch, sharing a picture of the win, and the way home. A few seconds after it opens it
// takes that picture of itself without its buttons. A connection that comes back to a room the
// opponent has left, or does not come back, ends the race here.
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "race/RaceResultScreen.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Button;
class GameObject;
}  // namespace platform

namespace Korvane::UI {

class RaceWinnerScreen : public RaceResultScreen {
public:
    static constexpr const char* WIN_SCREEN_SHOT = "WinScreen.png";
    static constexpr const char* INVITE_PICTURE = "Invite.png";
    static constexpr const char* SHARE_TITLE = "Share";
    static constexpr const char* SHARE_TEXT =
        "I Won the Race. Download the korvane using this link: ";
    static constexpr const char* DISCONNECTED_MESSAGE =
        "Game Disconnected, Please join another game";
    static constexpr double SCREENSHOT_DELAY = 3;  ///< s after the screen opens
    static constexpr double HOME_DELAY = 2;        ///< s, BackToMainScene

    platform::GameObject* overlayPanel = nullptr;  ///< may be absent
    std::vector<platform::GameObject*> footerButtons;
    platform::Button* shareButton = nullptr;

    bool IsCanvasEnable() const;
    /// The picture's place in the data folder.
    static std::filesystem::path ScreenShotPath();

    platform::Task<void> CaptureScreenShot();
    void OnShareButtonClicked();
    platform::Task<void> BackToMainScene();
    using RaceResultScreen::ShowInfoPopUp;
    void ShowInfoPopUp(const std::string& information, bool autoHide,
                       std::vector<std::function<void()>> actions);
    void OnRejoinRoomSuccessFully();
    void OnReconnectedToGame();

    void OnCreate() override;
    void OnDestroy() override;
    void Enable() override;
    void Disable() override;

protected:
    bool SentFromWinner() const override { return true; }

private:
    void SetFooterShown(bool shown);
    void EndDisconnectedGame();

    platform::TaskHandle screenshotTask;
    platform::SubscriptionId rejoinFailed = 0;
    platform::SubscriptionId rejoinSucceeded = 0;
};

}  // namespace Korvane::UI
