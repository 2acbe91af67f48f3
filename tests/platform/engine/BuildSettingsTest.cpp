/*
 * Checks how build settings are layered from a build file, an override file and key=value options,
 * and where the data folder lies by default. Load fills a static store that the typed getters then
 * read, so the fixture resets it after each test. The files are written to a temporary folder,
 * except for one test that loads the shipped build file.
 */
#include "platform/engine/BuildSettings.h"
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::BuildSettings;

class BuildSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("kv-build-settings-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        BuildSettings::Reset();
    }
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    fs::path dir;
};

TEST_F(BuildSettingsTest, LaterLayersWinAndCommentsAreAllowed) {
    const fs::path build = Write("build.json", R"(// release values
        {"productionBaseUrl": "https://api.example", "useStaginAPI": false,
         "pinnedPublicKeys": ["AA"], "appVersion": "1.0"})");
    const fs::path local = Write("override.json",
                                 R"({"productionBaseUrl": "https://127.0.0.1:8443",
                                     "pinnedPublicKeys": ["BB", "CC"]})");
    // Later sources win key by key: the override replaces the URL and the options replace the
    // other two values.
    ASSERT_TRUE(BuildSettings::Load(build, local, {"useStaginAPI=true", "appVersion=2.5"}));
    EXPECT_EQ(BuildSettings::GetString("productionBaseUrl"), "https://127.0.0.1:8443");
    // A list is replaced as a whole, not merged, so AA from the build file is gone.
    EXPECT_EQ(BuildSettings::GetStringList("pinnedPublicKeys"),
              (std::vector<std::string>{"BB", "CC"}));
    EXPECT_TRUE(BuildSettings::GetBool("useStaginAPI"));
    // "2.5" parses as JSON, so a text setting comes back as the number's text.
    EXPECT_EQ(BuildSettings::GetString("appVersion"), "2.5");
    // The second argument is returned for a key that no layer sets.
    EXPECT_EQ(BuildSettings::GetString("missing", "fallback"), "fallback");
}

TEST_F(BuildSettingsTest, ABrokenOverrideIsLoggedAndSkippedAndBadOptionsFail) {
    platform::ScopedLogCapture logs;
    const fs::path build = Write("build.json", R"({"appVersion": "1.0"})");
    const fs::path local = Write("override.json", "{not json");
    // The result is false, yet the values from the valid build file stay loaded, as the next check
    // shows.
    EXPECT_FALSE(BuildSettings::Load(build, local, {"novalue"}));
    EXPECT_EQ(BuildSettings::GetString("appVersion"), "1.0");
    EXPECT_TRUE(logs->Contains("override.json"));
    EXPECT_TRUE(logs->Contains("novalue"));
}

TEST_F(BuildSettingsTest, TheShippedBuildFileParses) {
    // The override is left empty, so the values checked here come from the build file.
    ASSERT_TRUE(BuildSettings::Load(BuildSettings::DefaultBuildFile(), {}));
    EXPECT_FALSE(BuildSettings::GetString("productionBaseUrl").empty());
    EXPECT_EQ(BuildSettings::GetString("certificateFingerprint").size(), 59u);
}

TEST(DataFolder, DefaultFollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer. The pointer itself is still used to
    // tell whether the variable was set.
    const std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(platform::DataFolder::DefaultPath(), fs::path("/tmp/xdg-test/korvane"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(platform::DataFolder::DefaultPath(),
              fs::path(std::getenv("HOME")) / ".local/share/korvane");
    // If it was unset at the start, the unsetenv above has already restored that state.
    if (oldXdg) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
