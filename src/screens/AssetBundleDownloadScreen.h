#pragma once
// The download page shown before play: it runs the preloader's chain and shows its progress
// and stage, then moves on to the race selection (logged in) or the sign-up. When the chain
// fails it says what failed and offers Retry.
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "ui/Screen.h"

#include <string>

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Korvane::UI {

class AssetBundleDownloadScreen : public UISystem::Screen {
public:
    static constexpr const char* FAILURE_PREFIX = "Download failed: ";

    platform::Image* slider = nullptr;  ///< a filled image
    platform::Text* percentText = nullptr;
    platform::Text* logText = nullptr;
    float waitTime = 4;                       ///< seconds; not used by the screen
    platform::Button* retryButton = nullptr;  ///< shown while a failed chain waits for Retry

    void OnCreate() override;
    void OnDestroy() override;
    using UISystem::Screen::Show;
    void Show() override;
    void Hide() override;

    platform::Task<void> DownloadInitialDependancies();
    /// Starts the preloader's chain again after a failure.
    void Retry();

private:
    void ShowRetry(bool shown);

    platform::TaskHandle downloading;
    platform::SubscriptionId retrySubscription = 0;
};

}  // namespace Korvane::UI
