#pragma once
// Runs the first scene: the celebrity picture while the app configuration is fetched, then
// the splash video, then the start scene. A configuration that refuses this installation
// stops there with the server's message; closing it ends the application. It can also fetch
// a promotional picture or video named by the configuration and show it before the splash.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"
#include "screens/common/ButtonBindings.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Button;
class Canvas;
class RawImage;
class Text;
class VideoPlayer;
}  // namespace platform

namespace Korvane::UI {

class VideoPlayerManager : public platform::Component {
public:
    static constexpr double PICTURE_SECONDS = 2;
    static constexpr int FILE_URL_MIN_SDK = 29;  ///< from this level a plain path plays
    static constexpr const char* SAFE_FILE_NAME = "celebrity";
    static constexpr const char* SPLASH_EVENT = "KorvaneVideoSplashScreen";

    platform::VideoPlayer* videoPlayer = nullptr;
    platform::VideoPlayer* celebrityVideoPlayer = nullptr;
    platform::RawImage* celebrityImage = nullptr;
    platform::Canvas* InfoPopupCanvas = nullptr;
    platform::Text* InfoText = nullptr;
    platform::Button* closeButton = nullptr;  ///< runs OnCloseButtonClicked
    std::vector<std::function<void()>> closeActions;

    /// The last segment of the address's path, reduced to letters, digits, '.', '-' and '_';
    /// SAFE_FILE_NAME when nothing usable remains. Never a separator, "." or "..".
    static std::string CelebrityFileName(std::string_view url);

    void GetAppConfiguration();
    void DownloadCelebrity(const std::string& url);
    void PlayCelebrity(const std::string& path);
    platform::Task<void> ShowImage(std::string url);
    /// The Android API level; 0 here, where there is none.
    static int GetSDKInt();
    void ShowInfoPopUp(const std::string& information, std::vector<std::function<void()>> actions);
    void OnCloseButtonClicked();

    bool splashVideoStarted() const { return splashStarted; }
    bool refused() const { return installationRefused; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    platform::Task<void> WaitForServerClient();
    platform::Task<void> ShowPicture();
    void OnConfiguration(std::string_view reply);
    void OnConfigurationFailed(std::string_view error);
    /// Hides the picture and the promotional player, then plays the splash video once.
    void PlaySplashVideo();
    void OnSplashVideoEnded();
    void OnCelebrityVideoEnded();
    void ShowCelebrityImage(bool shown);

    ButtonBindings buttons;
    platform::TaskHandle waiting;
    platform::TaskHandle picture;
    platform::SubscriptionId splashEnd = 0;
    platform::SubscriptionId celebrityEnd = 0;
    bool splashStarted = false;
    bool installationRefused = false;
    std::shared_ptr<int> lifetime = std::make_shared<int>(0);  ///< replies check it still lives
};

}  // namespace Korvane::UI
