/*
 * Raises and lowers a message overlay, with an optional countdown that gives up on a slow request.
 * Both show overloads end in the same method, which picks the panel, writes the text, enables the
 * canvas and restarts the countdown. Hiding cancels that countdown, so a caller that raised the
 * overlay has to lower it before the time runs out.
 */
#include "screens/LoadingScreen.h"

#include "platform/engine/Awaitables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SingleInstance.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ScreenOrientation.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiSystem.h"
#include "screens/common/ScreenNavigation.h"

namespace Korvane::UI {

void LoadingScreen::OnCreate() {
    // A duplicate instance returns before it touches its canvas.
    if (!platform::ClaimSingleInstance(Instance, this)) return;
    if (canvas) canvas->SetEnabled(false);
}

void LoadingScreen::OnDestroy() {
    platform::ReleaseSingleInstance(Instance, this);
}

void LoadingScreen::ShowLoadingScreen(const std::string& Msg) {
    ShowLoadingScreen(true, Msg);
}

void LoadingScreen::ShowLoadingScreen(bool startTimer, const std::string& Msg) {
    platform::UiSystem* ui = platform::UiSystem::Of(engine());
    // Without a UiSystem this is false, which selects the landscape panel.
    const bool portrait = ui && platform::IsPortrait(ui->screen().orientation());
    if (PortraitPanel) PortraitPanel->SetActive(portrait);
    if (LandscapePanel) LandscapePanel->SetActive(!portrait);
    WriteMessage(Msg);
    if (canvas) canvas->SetEnabled(true);
    // The earlier countdown ends even when no new one starts, so it cannot fail a newer request.
    // Raised at 0 and again at 15 seconds with the timer, the overlay fails at 35 seconds, not at
    // 20.
    StopTask(timeout);
    if (startTimer) timeout = StartTask(TimeOut());
}

void LoadingScreen::HideLoadingScreen() {
    if (canvas) canvas->SetEnabled(false);
    // Left running, the countdown would still send the player to the lobby after the request had
    // finished.
    StopTask(timeout);
    if (PortraitPanel) PortraitPanel->SetActive(false);
    if (LandscapePanel) LandscapePanel->SetActive(false);
}

bool LoadingScreen::IsShowing() const {
    return canvas && canvas->enabled();
}

void LoadingScreen::WriteMessage(const std::string& text) {
    // Both layouts get the text, so it is right whichever panel is active.
    if (LoadingMessage) LoadingMessage->SetText(text);
    if (LoadingMessagePortrait) LoadingMessagePortrait->SetText(text);
}

platform::Task<void> LoadingScreen::TimeOut() {
    co_await platform::WaitSeconds{TIMEOUT_SECONDS};
    WriteMessage(FAILED_MESSAGE);
    co_await platform::WaitSeconds{FAILED_SECONDS};
    // The overlay stays: the lobby's own requests raise and lower it again.
    GoToScreen(UISystem::ScreenName::RaceSelectionScreen, "LoadingScreen");
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(Korvane::UI::LoadingScreen, LoadingScreen,
                         f.Field("canvas", &Korvane::UI::LoadingScreen::canvas),
                         f.Field("LandscapePanel", &Korvane::UI::LoadingScreen::LandscapePanel),
                         f.Field("PortraitPanel", &Korvane::UI::LoadingScreen::PortraitPanel),
                         f.Field("LoadingMessage", &Korvane::UI::LoadingScreen::LoadingMessage),
                         f.Field("LoadingMessagePortrait",
                                 &Korvane::UI::LoadingScreen::LoadingMessagePortrait));
