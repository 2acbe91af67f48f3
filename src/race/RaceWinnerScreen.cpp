/*
 * Adds a screenshot, sharing and disconnect handling to the shared result screen. Enable
 * subscribes to both rejoin events and starts the capture task, which waits, hides the footer,
 * requests the picture, polls for its file and shows the footer again. Disable undoes all of that,
 * even halfway through. Sharing uses whatever picture file exists at the click. A rejoin event
 * ends the game only while the client is connected and, after a successful rejoin, only when fewer
 * than two players are active in the room.
 */
#include "race/RaceWinnerScreen.h"

#include "core/GameConstants.h"
#include "network/DisconnectsRecovery.h"
#include "platform/device/ShareSheet.h"
#include "platform/device/UrlOpener.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/rooms/RoomClient.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "race/RaceScreenLookup.h"
#include "race/RematchRequest.h"
#include "ui/InformationPopup.h"
#include "ui/Popup.h"

#include <system_error>

namespace Korvane::UI {

bool RaceWinnerScreen::IsCanvasEnable() const {
    return canvas && canvas->enabled();
}

std::filesystem::path RaceWinnerScreen::ScreenShotPath() {
    return platform::DataFolder::File(WIN_SCREEN_SHOT);
}

void RaceWinnerScreen::OnCreate() {
    RaceResultScreen::OnCreate();
    buttons.Bind(shareButton, [this] { OnShareButtonClicked(); });
}

void RaceWinnerScreen::OnDestroy() {
    // The events belong to DisconnectsRecovery and not to this screen, and their handlers capture
    // this, so they must be dropped before the screen goes.
    DisconnectsRecovery::OnRejoinRoomFailed.Unsubscribe(rejoinFailed);
    DisconnectsRecovery::OnRejoinRoomSuccess.Unsubscribe(rejoinSucceeded);
    RaceResultScreen::OnDestroy();
}

void RaceWinnerScreen::Enable() {
    // Dropping the previous subscriptions first keeps a repeated Enable from handling one rejoin
    // event twice.
    DisconnectsRecovery::OnRejoinRoomFailed.Unsubscribe(rejoinFailed);
    DisconnectsRecovery::OnRejoinRoomSuccess.Unsubscribe(rejoinSucceeded);
    rejoinFailed =
        DisconnectsRecovery::OnRejoinRoomFailed.Subscribe([this] { OnReconnectedToGame(); });
    rejoinSucceeded =
        DisconnectsRecovery::OnRejoinRoomSuccess.Subscribe([this] { OnRejoinRoomSuccessFully(); });
    RaceResultScreen::Enable();
    // A capture still running from an earlier Enable is stopped, so two tasks never switch the
    // footer against each other.
    StopTask(screenshotTask);
    screenshotTask = StartTask(CaptureScreenShot());
}

void RaceWinnerScreen::Disable() {
    DisconnectsRecovery::OnRejoinRoomFailed.Unsubscribe(rejoinFailed);
    DisconnectsRecovery::OnRejoinRoomSuccess.Unsubscribe(rejoinSucceeded);
    // Cleared so that a later Enable or OnDestroy does not unsubscribe with an id that is already
    // spent.
    rejoinFailed = rejoinSucceeded = 0;
    StopTask(screenshotTask);
    // The task may have been stopped while the footer was hidden, and nothing else would bring the
    // buttons back.
    SetFooterShown(true);
    RaceResultScreen::Disable();
}

platform::Task<void> RaceWinnerScreen::CaptureScreenShot() {
    co_await platform::WaitSeconds{SCREENSHOT_DELAY};
    SetFooterShown(false);
    // The frame without the buttons is drawn at the end of this one; the capture reads it.
    co_await platform::NextFrame{};
    const std::filesystem::path path = ScreenShotPath();
    platform::Renderer* renderer = platform::Renderer::Current();
    // The order matters: the folder must exist before a file is written to it, and the renderer is
    // checked for null and for pixels before Capture is called. Any failed step skips the wait for
    // the file.
    const bool requested = platform::DataFolder::Ensure() && renderer && renderer->DrawsPixels() &&
                           renderer->Capture(path);
    // Without pixels (headless) no picture can come: waiting for one would leave the player
    // without buttons for good.
    if (requested) {
        std::error_code error;
        // Looks once per frame for the file. The error_code overload answers false on a failed
        // lookup instead of throwing, so the polling simply goes on.
        while (!std::filesystem::exists(path, error))
            co_await platform::NextFrame{};
    } else {
        platform::Log::Info("Winner screen: no picture of the display was taken");
    }
    SetFooterShown(true);
    // The finished task lets go of its own handle, so a later StopTask has nothing old to act on.
    screenshotTask = {};
}

void RaceWinnerScreen::SetFooterShown(bool shown) {
    // Empty entries in the list are skipped, and the overlay panel follows the buttons so both are
    // out of the picture together.
    for (platform::GameObject* button : footerButtons)
        if (button) button->SetActive(shown);
    if (overlayPanel) overlayPanel->SetActive(shown);
}

void RaceWinnerScreen::OnShareButtonClicked() {
    std::error_code error;
    const std::filesystem::path shot = ScreenShotPath();
    // With no screenshot file present the invite picture goes out instead; both are PNG files,
    // which the fixed mime type below relies on.
    const std::filesystem::path picture =
        std::filesystem::exists(shot, error) ? shot : platform::DataFolder::File(INVITE_PICTURE);
    platform::ShareSheet::Request request;
    request.title = SHARE_TITLE;
    request.text = SHARE_TEXT + platform::UrlOpener::StorePageUrl();
    request.filePath = picture.string();
    request.mimeType = "image/png";
    platform::ShareSheet::Share(request);
}

// Takes the same way home as the button, after a pause of HOME_DELAY seconds.
platform::Task<void> RaceWinnerScreen::BackToMainScene() {
    co_await platform::WaitSeconds{HOME_DELAY};
    OnHomeButtonClicked();
}

void RaceWinnerScreen::ShowInfoPopUp(const std::string& information, bool autoHide,
                                     std::vector<std::function<void()>> actions) {
    // Unlike the inherited one-argument version, this needs an InformationPopup in the scene.
    // Without one the message is only logged and the actions are dropped unrun.
    auto* popup = FindPopupOfScene<InformationPopup>(UISystem::PopupName::InformationPopup);
    if (!popup) {
        platform::Log::Error("No message popup for: {}", information);
        return;
    }
    popup->Show(this, information, autoHide, std::move(actions));
}

void RaceWinnerScreen::OnRejoinRoomSuccessFully() {
    const platform::RoomClient* client = platform::RoomClient::Current();
    if (!client || !client->IsConnected() || !client->InRoom()) return;
    // Two active players mean the opponent is still there, so the result screen stays as it was;
    // with 1 the local player came back alone and the game ends.
    if (RematchRequest::ActivePlayersInRoom() >= 2) return;
    EndDisconnectedGame();
}

// Handles the failed rejoin. Room membership is not asked for here, only a live connection;
// without one nothing happens.
void RaceWinnerScreen::OnReconnectedToGame() {
    const platform::RoomClient* client = platform::RoomClient::Current();
    if (client && client->IsConnected()) EndDisconnectedGame();
}

void RaceWinnerScreen::EndDisconnectedGame() {
    // The screen change comes before the message. With no view controller it is skipped, and the
    // popup lookup, which uses the same controller, then only logs.
    if (UISystem::ViewController* controller = UISystem::ViewController::Instance)
        controller->ChangeScreen(UISystem::ScreenName::GameplayScreen);
    ShowInfoPopUp(DISCONNECTED_MESSAGE, false, {[this] { OnHomeButtonClicked(); }});
    OnHomeButtonClicked();
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::RaceWinnerScreen, RaceWinnerScreen,
                         UISystem::BaseUI::Fields(f),
                         f.Field("overlayPanel", &Korvane::UI::RaceWinnerScreen::overlayPanel),
                         f.Field("footerButtons", &Korvane::UI::RaceWinnerScreen::footerButtons),
                         f.Field("playAgainButton",
                                 &Korvane::UI::RaceWinnerScreen::playAgainButton),
                         f.Field("homeButton", &Korvane::UI::RaceWinnerScreen::homeButton),
                         f.Field("shareButton", &Korvane::UI::RaceWinnerScreen::shareButton));
