// The download screen against an HTTPS fake serving the game's own pack build: a cut download
// fails the chain and the screen says so and offers Retry; the screen passes to the screen
// the login state names.
#include "platform/widgets/Image.h"
#include "support/HttpsFake.h"
#include "tests/src/content/DownloadSceneFixture.h"

#include <fmt/format.h>

namespace Korvane::ContentTest {
namespace {

using UISystem::ScreenName;

class AssetBundleDownloadScreenTest : public DownloadSceneFixture {
protected:
    void SetUp() override {
        DownloadSceneFixture::SetUp();
        Serve();
        StartContent(fake.BaseUrl(), fake.PublicKeyHex());
    }
    void Serve(std::optional<size_t> cutCityAfter = std::nullopt) {
        fake.SetReply("/content/catalog.json", 200, ReadFile(Packs() / "catalog.json"));
        for (const auto& [name, pack] : catalog.packs)
            fake.SetDownload(pack.address, ReadFile(Packs() / "packs" / (name + ".zip")), true,
                             name == "CityTheme" ? cutCityAfter : std::nullopt);
    }
    bool RetryShown() const { return driver.IsShown(fmt::format("{}/Content/Retry", SCREEN)); }

    support::HttpsFake fake;
};

TEST_F(AssetBundleDownloadScreenTest, ACutDownloadIsShownAsAFailureAndRetryCarriesOn) {
    Serve(catalog.packs.at("CityTheme").size / 2);
    LoadScene();
    ASSERT_TRUE(RunUntil([&] { return RetryShown(); })) << Shown("Log");
    const std::string log = Shown("Log");
    EXPECT_EQ(log.rfind("Download failed: ", 0), 0u) << log;
    EXPECT_NE(log.find("CityTheme"), std::string::npos) << log;
    EXPECT_LT(AssetBundlePreLoader::Instance->progress, 1.0f);
    sim.Step(30);  // the failed chain waits; nothing moves on by itself
    EXPECT_TRUE(Current(ScreenName::AssetBundleDownloadScreen));

    Serve();
    ASSERT_TRUE(driver.Click(fmt::format("{}/Content/Retry", SCREEN)).Ok());
    EXPECT_FALSE(RetryShown());
    ASSERT_TRUE(RunUntil([&] { return Current(ScreenName::SignupScreen); })) << Shown("Log");
    EXPECT_FLOAT_EQ(AssetBundlePreLoader::Instance->progress, 1.0f);
    auto fill = driver.Get<platform::Image>(fmt::format("{}/Content/Bar/Fill", SCREEN));
    ASSERT_TRUE(fill.Ok());
    EXPECT_FLOAT_EQ(fill.Value()->fillAmount, 1.0f);
}

TEST_F(AssetBundleDownloadScreenTest, ALoggedInPlayerPassesToTheRaceSelection) {
    GameConstants::Login = true;
    LoadScene();
    ASSERT_TRUE(RunUntil([&] { return Current(ScreenName::RaceSelectionScreen); })) << Shown("Log");
    EXPECT_EQ(AssetBundlePreLoader::Instance->Log, "Downloading resources...");
}

}  // namespace
}  // namespace Korvane::ContentTest
