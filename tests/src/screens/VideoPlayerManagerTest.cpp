/*
 * Checks the splash stage: how a celebrity file name is cut from a URL, and what the manager does
 * when the server's configuration refuses the installation or fails to arrive. The name check is a
 * plain table without an engine. The other tests set the fake server's reply first, then load a
 * scene with the manager, two video players and an info popup, and follow simulated time through
 * the manager's state and the recorded analytics.
 */
#include "screens/VideoPlayerManager.h"

#include "platform/device/VideoPlayer.h"
#include "platform/widgets/Canvas.h"
#include "tests/src/screens/StartScreensFixture.h"

namespace Korvane::UI::Tests {
namespace {

constexpr const char* CONFIGURATION = "/beforeauth/get_app_configuration_variables";

TEST(CelebrityFileNameTest, KeepsOnlyAPlainLastSegment) {
    struct Case {
        const char* url;
        const char* name;
    };
    // Query and fragment are cut first, and a backslash separates segments like a slash. Leading
    // dots go, so ".profile" becomes "profile" and ".." leaves nothing, which gives the fallback
    // "celebrity". Percent escapes are not decoded: each % turns into an underscore, as a space or
    // $ does, so "%2e%2e%2fsecret" stays one segment.
    for (const Case& c : {
             Case{"https://cdn.example.in/promo/star.mp4", "star.mp4"},
             Case{"https://cdn.example.in/promo/star.png?v=2#top", "star.png"},
             Case{"https://cdn.example.in/a\\b\\evil.png", "evil.png"},
             Case{"https://cdn.example.in/promo/..", "celebrity"},
             Case{"https://cdn.example.in/promo/../../.profile", "profile"},
             Case{"https://cdn.example.in/promo/", "celebrity"},
             Case{"", "celebrity"},
             Case{"https://cdn.example.in/%2e%2e%2fsecret", "_2e_2e_2fsecret"},
             Case{"https://cdn.example.in/my star$.png", "my_star_.png"},
         }) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(VideoPlayerManager::CelebrityFileName(c.url), c.name);
    }
}

class VideoPlayerManagerTest : public StartScreensTest {
protected:
    // A test sets its reply before calling this, because the configuration has been answered by
    // the time it returns. The splash video lasts 3 s, which the simulated times below are chosen
    // to outlast.
    void LoadSplash() {
        LoadScene(R"(
            {"name": "Services", "components": [{"type": "AnalyticsTracker"}, {"type": "APIManager"}]},
            {"name": "VideoPlayerManager", "components": [{"type": "VideoPlayerManager",
              "videoPlayer": "SplashVideo", "celebrityVideoPlayer": "CelebrityVideo",
              "celebrityImage": "SplashCanvas/CelebrityImage", "InfoPopupCanvas": "InfoPopupCanvas",
              "InfoText": "InfoPopupCanvas/Message", "closeButton": "InfoPopupCanvas/Close"}]},
            {"name": "SplashVideo", "components": [{"type": "VideoPlayer", "length": 3}]},
            {"name": "CelebrityVideo", "active": false, "components": [{"type": "VideoPlayer"}]},
            {"name": "SplashCanvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [
              {"name": "CelebrityImage", "active": false, "components": [
                {"type": "RectTransform", "sizeDelta": [720, 1280]}, {"type": "RawImage"}]}]},
            {"name": "InfoPopupCanvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [
              {"name": "Message", "components": [{"type": "RectTransform", "sizeDelta": [600, 200]},
                {"type": "Text"}]},
              {"name": "Close", "components": [{"type": "RectTransform", "sizeDelta": [300, 100]},
                {"type": "Image"}, {"type": "Button"}]}]})");
        platform::GameObject* object = sim.engine().scenes.ActiveScene().Find("VideoPlayerManager");
        ASSERT_NE(object, nullptr);
        manager = object->GetComponent<VideoPlayerManager>();
        ASSERT_NE(manager, nullptr);
        Settle();
    }

    static size_t SplashEvents() {
        size_t count = 0;
        // Only splash events with both expected parameters count. The name is compared first, so
        // the parameters are read for splash events alone, and a missing value falls back to an
        // empty string that matches neither.
        for (const nlohmann::json& record : platform::AnalyticsLayer::Recorded())
            if (record.value("name", "") == VideoPlayerManager::SPLASH_EVENT &&
                record["parameters"].value("NextSceneName", "") == "Start" &&
                record["parameters"].value("IsShown", "") == "Yes")
                ++count;
        return count;
    }

    VideoPlayerManager* manager = nullptr;
};

TEST_F(VideoPlayerManagerTest, ARefusedInstallationStopsWithTheMessageAndClosingQuits) {
    // The refusal is in the body's status; the HTTP request itself succeeds with 200.
    fake.SetReply(CONFIGURATION, 200, R"({"status":12,"message":"This device is not allowed"})");
    LoadSplash();
    EXPECT_TRUE(manager->refused());
    EXPECT_TRUE(manager->InfoPopupCanvas->enabled());
    EXPECT_EQ(manager->InfoText->text, "This device is not allowed");

    // Longer than the picture's 2 s and the video's 3 s together, so a splash that was merely
    // delayed would show up.
    sim.Simulate(6);
    EXPECT_FALSE(manager->splashVideoStarted()) << "the picture task must not go on";
    EXPECT_EQ(SplashEvents(), 0u);
    EXPECT_FALSE(sim.engine().QuitRequested());

    ASSERT_TRUE(driver.Click("InfoPopupCanvas/Close"));
    sim.Step();
    EXPECT_TRUE(sim.engine().QuitRequested());
    EXPECT_FALSE(manager->InfoPopupCanvas->enabled());
}

TEST_F(VideoPlayerManagerTest, AFailedConfigurationStillPlaysTheSplashAndMovesOn) {
    fake.SetReply(CONFIGURATION, 500, "down");
    LoadSplash();
    EXPECT_TRUE(manager->splashVideoStarted()) << "at once, not after the picture's 2 s";
    EXPECT_TRUE(manager->videoPlayer->isPlaying());
    // By now the 3 s video has ended and the picture's 2 s have passed too, so a second start from
    // the picture task would have had its chance.
    sim.Simulate(4);
    EXPECT_EQ(SplashEvents(), 1u) << "played once although the picture task also ended";
    EXPECT_FALSE(manager->InfoPopupCanvas->enabled());
}

}  // namespace
}  // namespace Korvane::UI::Tests
