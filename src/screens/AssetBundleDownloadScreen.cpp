/*
 * Each Show starts one coroutine that waits for the preloader, starts its catalog check and then
 * copies its progress, size text and stage text into the widgets once a frame, until progress
 * reaches 1 and the screen changes. Retry does not restart that coroutine: it only starts the
 * preloader's chain again, and the loop still running picks up the new values. The coroutine uses
 * the screen's members, so Hide stops it before the screen goes.
 */
#include "screens/AssetBundleDownloadScreen.h"

#include "content/AssetBundlePreLoader.h"
#include "core/GameConstants.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/ViewController.h"

namespace Korvane::UI {

void AssetBundleDownloadScreen::OnCreate() {
    Screen::OnCreate();
    // The lambda holds a bare `this`, so the id is kept for OnDestroy to detach it.
    if (retryButton) retrySubscription = retryButton->onClick.Subscribe([this] { Retry(); });
    ShowRetry(false);
}

void AssetBundleDownloadScreen::OnDestroy() {
    if (retryButton && retrySubscription) retryButton->onClick.Unsubscribe(retrySubscription);
}

void AssetBundleDownloadScreen::Show() {
    Screen::Show();
    // A second Show without a Hide would otherwise leave two loops running, both writing the
    // widgets and both changing the screen.
    StopTask(downloading);
    downloading = StartTask(DownloadInitialDependancies());
}

void AssetBundleDownloadScreen::Hide() {
    StopTask(downloading);
    Screen::Hide();
}

void AssetBundleDownloadScreen::ShowRetry(bool shown) {
    // The download loop calls this every frame; comparing first leaves SetActive for real changes.
    if (retryButton && retryButton->gameObject().activeSelf() != shown)
        retryButton->gameObject().SetActive(shown);
}

void AssetBundleDownloadScreen::Retry() {
    // Hidden at once rather than on the loop's next frame, so a quick second click does not start
    // the chain twice.
    ShowRetry(false);
    if (AssetBundlePreLoader* preloader = AssetBundlePreLoader::Instance) {
        platform::Log::Info("Download Dependancies");
        preloader->CheckForCatalogUpdate();
    }
}

platform::Task<void> AssetBundleDownloadScreen::DownloadInitialDependancies() {
    // The preloader may appear later than this screen, so its instance is looked up again each
    // frame.
    while (!AssetBundlePreLoader::Instance) {
        platform::Log::Info("Waiting for asset bunlde preloader script....");
        co_await platform::NextFrame{};
    }
    platform::Log::Info("Download Dependancies");
    AssetBundlePreLoader::Instance->CheckForCatalogUpdate();
    // The preloader can go away while the coroutine is suspended, so the instance is tested on
    // each pass and the reference below lives for one pass only.
    while (AssetBundlePreLoader::Instance && AssetBundlePreLoader::Instance->progress < 1) {
        const AssetBundlePreLoader& preloader = *AssetBundlePreLoader::Instance;
        if (slider) slider->SetFillAmount(preloader.progress);
        if (percentText) percentText->SetText(preloader.totalDownloadSize);
        // A failure text counts only once the chain has stopped, so Retry is not offered while
        // work is still going on. A failed chain below full progress keeps the loop alive, which
        // is what lets Retry work.
        const bool failed = !preloader.failure.empty() && !preloader.IsRunning();
        if (logText) logText->SetText(failed ? FAILURE_PREFIX + preloader.failure : preloader.Log);
        ShowRetry(failed);
        co_await platform::NextFrame{};
    }
    // The loop also ends when the preloader is gone; that is not a finished download, so the
    // screen stays.
    if (!AssetBundlePreLoader::Instance) co_return;
    ShowRetry(false);
    // The loop ends without drawing the last value: a bar last drawn at 0.97 would stay there.
    if (slider) slider->SetFillAmount(1);
    UISystem::ViewController::Instance->ChangeScreen(GameConstants::Login
                                                         ? UISystem::ScreenName::RaceSelectionScreen
                                                         : UISystem::ScreenName::SignupScreen);
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(
    Korvane::UI::AssetBundleDownloadScreen, AssetBundleDownloadScreen, UISystem::BaseUI::Fields(f),
    f.Field("slider", &Korvane::UI::AssetBundleDownloadScreen::slider),
    f.Field("percentText", &Korvane::UI::AssetBundleDownloadScreen::percentText),
    f.Field("logText", &Korvane::UI::AssetBundleDownloadScreen::logText),
    f.Field("waitTime", &Korvane::UI::AssetBundleDownloadScreen::waitTime),
    f.Field("retryButton", &Korvane::UI::AssetBundleDownloadScreen::retryButton));
