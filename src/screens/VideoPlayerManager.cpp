/*
 * Runs the start-up sequence that ends in loading START_SCENE. Once an APIManager exists, the
 * configuration request and the picture task run side by side, and both lead to PlaySplashVideo,
 * where splashStarted lets the first one through. The end of the splash video, or the lack of a
 * player, loads the scene. A refused installation breaks the sequence: installationRefused stays
 * set, the tasks and video are stopped, and closing the message quits.
 */
#include "screens/VideoPlayerManager.h"

#include "api/APIManager.h"
#include "api/records/AppConfigurationStore.h"
#include "core/GameConstants.h"
#include "integrations/AnalyticsTracker.h"
#include "integrations/DeviceIntegrityCheck.h"
#include "platform/device/VideoPlayer.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/http/HttpClient.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RawImage.h"
#include "platform/widgets/Text.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"

#include <filesystem>
#include <system_error>

namespace Korvane::UI {

namespace {
constexpr std::string_view FILE_SCHEME = "file://";

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}
}  // namespace

// Turns the last part of a URL into a plain file name for the data folder. For example,
// media/Promo 1.mp4?v=2 loses its query, then its folder, and its space becomes an underscore,
// giving Promo_1.mp4.
std::string VideoPlayerManager::CelebrityFileName(std::string_view url) {
    // The query and fragment go first, because a slash inside them would otherwise be taken for
    // the last path separator.
    url = url.substr(0, url.find_first_of("?#"));
    const size_t slash = url.find_last_of("/\\");
    if (slash != std::string_view::npos) url = url.substr(slash + 1);
    std::string name;
    // Works byte by byte, so a letter that takes two bytes in UTF-8 becomes two underscores.
    for (const char c : url) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        name += plain ? c : '_';
    }
    // Leading dots would make "..", "." or a hidden file.
    name.erase(0, name.find_first_not_of('.'));
    // A URL ending in a slash, or a name made of dots alone, leaves nothing at this point and gets
    // the fixed name.
    return name.empty() ? std::string(SAFE_FILE_NAME) : name;
}

void VideoPlayerManager::OnCreate() {
    buttons.Bind(closeButton, [this] { OnCloseButtonClicked(); });
    if (InfoPopupCanvas) InfoPopupCanvas->SetEnabled(false);
}

void VideoPlayerManager::OnStart() {
    // The subscriptions capture this, so their handles are kept for OnDestroy to cancel; without
    // that, a player that outlives this object would call into freed memory.
    if (videoPlayer)
        splashEnd = videoPlayer->loopPointReached.Subscribe(
            [this](platform::VideoPlayer&) { OnSplashVideoEnded(); });
    if (celebrityVideoPlayer)
        celebrityEnd = celebrityVideoPlayer->loopPointReached.Subscribe(
            [this](platform::VideoPlayer&) { OnCelebrityVideoEnded(); });
    waiting = StartTask(WaitForServerClient());
}

void VideoPlayerManager::OnDestroy() {
    buttons.Clear();
    if (videoPlayer && splashEnd) videoPlayer->loopPointReached.Unsubscribe(splashEnd);
    if (celebrityVideoPlayer && celebrityEnd)
        celebrityVideoPlayer->loopPointReached.Unsubscribe(celebrityEnd);
}

platform::Task<void> VideoPlayerManager::WaitForServerClient() {
    // Looks again once per frame, and neither the configuration request nor the picture starts
    // until the instance appears.
    while (!APIManager::Instance)
        co_await platform::NextFrame{};
    GetAppConfiguration();
    picture = StartTask(ShowPicture());
}

void VideoPlayerManager::GetAppConfiguration() {
    if (!APIManager::Instance) return;
    // A reply can arrive after this object is destroyed. The weak pointer expires with lifetime,
    // and the callbacks test it before they touch this.
    std::weak_ptr<int> alive = lifetime;
    APIManager::Instance->GetAppConfiguration(
        [this, alive](std::string_view reply) {
            if (!alive.expired()) OnConfiguration(reply);
        },
        [this, alive](std::string_view error) {
            if (!alive.expired()) OnConfigurationFailed(error);
        });
}

// Shows the picture for PICTURE_SECONDS, then starts the integrity check and polls it once per
// frame, so the picture stays up for as long as the check takes. A failed check ends the task
// without its call to PlaySplashVideo.
platform::Task<void> VideoPlayerManager::ShowPicture() {
    ShowCelebrityImage(true);
    HideLoading();
    co_await platform::WaitSeconds{PICTURE_SECONDS};
    DeviceIntegrityCheck& integrity = DeviceIntegrityCheck::Current();
    integrity.Start();
    while (!integrity.IsComplete())
        co_await platform::NextFrame{};
    if (!integrity.HasPassed()) {
        platform::Log::Error("Device integrity check failed");
        co_return;
    }
    // A refusal normally stops this task through its handle; the flag also covers one that came
    // before the handle was assigned.
    if (installationRefused) co_return;
    PlaySplashVideo();
}

void VideoPlayerManager::OnConfiguration(std::string_view reply) {
    platform::Log::Info("App Config Data: {}", reply);
    platform::Log::Info("GetAppConfiguration : {}", reply);
    const auto parsed = ReadRecord<AppConfigurationDataParser>(reply);
    if (parsed && parsed->Status == ReplyStatus::INSTALLATION_REFUSED) {
        // Set before the video is stopped, so that an end event from here on finds the flag in
        // OnSplashVideoEnded and does not load the scene.
        installationRefused = true;
        StopTask(picture);
        // A late refusal also stops a splash already playing: the next scene must not load.
        if (videoPlayer) videoPlayer->Stop();
        HideLoading();
        // Quitting is tied to the popup's close button, which leaves the player time to read the
        // message.
        ShowInfoPopUp(parsed->Message, {[this] { engine().Quit(); }});
        return;
    }
    // The order of the conditions matters: the configuration is stored before
    // CelebritySplashScreenEnabled is read. When the setting is 1, the method returns without
    // starting the splash and leaves that to the picture task.
    if (parsed && StoreAppConfiguration(*parsed, AppConfigurationScope::SplashScreen) &&
        GameConstants::CelebritySplashScreenEnabled == 1) {
        platform::Log::Info(
            "Celebrity file: {}",
            CelebrityFileName(std::string(GameConstants::CelebritySplashScreenServerFileUrl)));
        return;
    }
    // Also reached when the reply cannot be parsed or stored, so a bad configuration does not hold
    // up the start.
    HideLoading();
    PlaySplashVideo();
}

void VideoPlayerManager::OnConfigurationFailed(std::string_view error) {
    platform::Log::Error("GetAppConfiguration failed: {}", error);
    HideLoading();
    PlaySplashVideo();
}

void VideoPlayerManager::ShowCelebrityImage(bool shown) {
    if (celebrityImage) celebrityImage->gameObject().SetActive(shown);
}

void VideoPlayerManager::PlaySplashVideo() {
    // The promotional picture and player are hidden on every call, even when the splash is already
    // running.
    ShowCelebrityImage(false);
    if (celebrityVideoPlayer) celebrityVideoPlayer->gameObject().SetActive(false);
    // The picture task and the configuration reply both lead here; the video plays once.
    if (splashStarted) return;
    splashStarted = true;
    // With no player there will be no end event, so the end is handled at once and the next scene
    // still loads.
    if (!videoPlayer) {
        OnSplashVideoEnded();
        return;
    }
    videoPlayer->gameObject().SetActive(true);
    videoPlayer->Play();
}

void VideoPlayerManager::OnSplashVideoEnded() {
    if (installationRefused) return;
    if (AnalyticsTracker::Instance)
        AnalyticsTracker::Instance->CustomEvent(
            SPLASH_EVENT,
            {{"IsShown", "Yes"}, {"NextSceneName", std::string(GameConstants::START_SCENE)}});
    platform::SceneManager::Get().LoadScene(GameConstants::START_SCENE);
}

void VideoPlayerManager::DownloadCelebrity(const std::string& url) {
    platform::HttpClient* client = platform::HttpClient::Current();
    if (!client) {
        platform::Log::Error("No HTTP client to download {}", url);
        return;
    }
    const std::filesystem::path path = platform::DataFolder::File(CelebrityFileName(url));
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Get;
    request.url = url;
    request.downloadPath = path.string();
    std::weak_ptr<int> alive = lifetime;
    client->Send(std::move(request), [this, alive, path](platform::HttpResponse response) {
        // A failure is dealt with before the lifetime test because it needs nothing from this
        // object, just the copied path. The partial file is removed, and the error code overload
        // keeps a missing file from throwing.
        if (!response.Succeeded()) {
            platform::Log::Error("Celebrity download failed: {}", response.error);
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            return;
        }
        if (alive.expired()) return;
        GameConstants::CelebritySplashScreenLocalFileUrl = path.string();
        PlayCelebrity(path.string());
    });
}

void VideoPlayerManager::PlayCelebrity(const std::string& path) {
    HideLoading();
    if (path.empty()) return;
    // The test is case-sensitive and looks at the ending alone: clip.mp4 goes to the video player,
    // clip.MP4 is treated as a picture.
    if (!EndsWith(path, ".mp4")) {
        // The earlier picture task would hide the image and start the splash in the middle of this
        // one. Reusing the handle lets a later refusal stop the new task as well.
        StopTask(picture);
        picture = StartTask(ShowImage(std::string(FILE_SCHEME) + path));
        return;
    }
    ShowCelebrityImage(false);
    const int sdk = GetSDKInt();
    platform::Log::Info("Playing video : {}", path);
    platform::Log::Info("Android OS Version:{}", sdk);
    if (!celebrityVideoPlayer) {
        platform::Log::Error("No promotional video player");
        PlaySplashVideo();
        return;
    }
    celebrityVideoPlayer->gameObject().SetActive(true);
    celebrityVideoPlayer->Play(sdk < FILE_URL_MIN_SDK ? std::string(FILE_SCHEME) + path : path);
}

// The url is taken by value because the coroutine can outlive the caller's temporary string; a
// reference would dangle after the first wait.
platform::Task<void> VideoPlayerManager::ShowImage(std::string url) {
    std::string path = url;
    if (path.starts_with(FILE_SCHEME)) path.erase(0, FILE_SCHEME.size());
    std::error_code error;
    // A missing file is logged but does not cut the sequence short: the image appears with the
    // texture it already has, waits its time, and the splash follows.
    if (!std::filesystem::is_regular_file(path, error))
        platform::Log::Error("Celebrity picture {} cannot be read", url);
    else if (celebrityImage)
        celebrityImage->SetTexture(path);
    ShowCelebrityImage(true);
    HideLoading();
    co_await platform::WaitSeconds{PICTURE_SECONDS};
    ShowCelebrityImage(false);
    PlaySplashVideo();
}

void VideoPlayerManager::OnCelebrityVideoEnded() {
    HideLoading();
    PlaySplashVideo();
}

int VideoPlayerManager::GetSDKInt() {
    return 0;
}

void VideoPlayerManager::ShowInfoPopUp(const std::string& information,
                                       std::vector<std::function<void()>> actions) {
    if (InfoText) InfoText->SetText(information);
    if (InfoPopupCanvas) InfoPopupCanvas->SetEnabled(true);
    // Replaces the actions of an earlier popup instead of adding to them.
    closeActions = std::move(actions);
}

void VideoPlayerManager::OnCloseButtonClicked() {
    // Iterates over a copy, since an action that calls ShowInfoPopUp would replace closeActions
    // during the loop.
    const std::vector<std::function<void()>> actions = closeActions;
    for (const auto& action : actions)
        if (action) action();
    if (InfoPopupCanvas) InfoPopupCanvas->SetEnabled(false);
}

}  // namespace Korvane::UI

KV_REGISTER_COMPONENT_AS(
    Korvane::UI::VideoPlayerManager, VideoPlayerManager,
    f.Field("videoPlayer", &Korvane::UI::VideoPlayerManager::videoPlayer),
    f.Field("celebrityVideoPlayer", &Korvane::UI::VideoPlayerManager::celebrityVideoPlayer),
    f.Field("celebrityImage", &Korvane::UI::VideoPlayerManager::celebrityImage),
    f.Field("InfoPopupCanvas", &Korvane::UI::VideoPlayerManager::InfoPopupCanvas),
    f.Field("InfoText", &Korvane::UI::VideoPlayerManager::InfoText),
    f.Field("closeButton", &Korvane::UI::VideoPlayerManager::closeButton));
