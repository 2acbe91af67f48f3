/*
 * Checks which addresses UrlOpener accepts, when it starts a browser and what it records. Open
 * judges the address, may launch a program, and writes one JSON line with the outcome: rejected,
 * recorded or launched. Launching depends on a static switch, the environment and the launcher
 * program, so the fixture and ScopedEnv put these back afterwards. The tests compare the returned
 * outcome with the lines read back from the record file.
 */
#include "platform/device/UrlOpener.h"

#include "TempDataFolder.h"
#include "platform/engine/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace platform;
using nlohmann::json;
using Outcome = UrlOpener::Outcome;

/// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* variable, const char* value) : name(variable) {
        // Copied into a string, because the pointer from getenv may no longer be valid after
        // setenv or unsetenv.
        if (const char* old = std::getenv(variable)) previous = old;
        if (value) {
            ::setenv(variable, value, 1);
        } else {
            ::unsetenv(variable);
        }
    }
    ~ScopedEnv() {
        if (previous) {
            ::setenv(name, previous->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A copy would restore the variable a second time, possibly after another scope had changed
    // it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Not copied, so the text must outlive this object. The tests pass string literals, which do.
    const char* name;
    // Empty means the variable was unset, which differs from being set to an empty text.
    std::optional<std::string> previous;
};

class UrlOpenerTest : public ::testing::Test {
protected:
    // No test may reach a real browser: launching is off unless a test turns it on with a
    // harmless program in place of xdg-open.
    void SetUp() override { UrlOpener::SetLaunchEnabled(false); }
    void TearDown() override {
        // Removes the override, so that the environment decides again.
        UrlOpener::SetLaunchEnabled(std::nullopt);
        UrlOpener::SetLauncherProgram("xdg-open");
    }

    // A missing file gives an empty list. A malformed line makes json::parse throw, which fails
    // the test.
    std::vector<json> Records() const {
        std::vector<json> records;
        std::ifstream in(folder.Data() / UrlOpener::RECORD_FILE);
        for (std::string line; std::getline(in, line);)
            records.push_back(json::parse(line));
        return records;
    }

    test::TempDataFolder folder;
    ScopedLogCapture log;
};

TEST_F(UrlOpenerTest, OnlyWellFormedHttpAndHttpsAddressesAreAccepted) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // A space inside the address is accepted but a leading one is not. The NUL case gives its
    // length, 21, because a plain literal would stop at the NUL and leave the valid 20-character
    // address. The last case exceeds the limit by the 20 characters of its prefix.
    const Case cases[] = {
        {"https://support.korvane.in/chat?token=abc", true},
        {"http://127.0.0.1:8443/", true},
        {"HTTPS://PLAY.GOOGLE.COM/store/apps/details?id=in.korvane.racing", true},
        {"https://example.org/a b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript://%0Aalert(1)", false},
        {"ftp://example.org", false},
        {"mailto:help@example.org", false},
        {"https://example.org/\nX-Injected: 1", false},
        {"https://example.org/\r", false},
        {std::string("https://example.org/\0x", 21), false},
        {"https://example.org/\x7f", false},
        {" https://example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https:example.org", false},
        {"", false},
        {"https://example.org/" + std::string(UrlOpener::MAX_URL_LENGTH, 'a'), false},
    };
    for (const Case& c : cases) {
        // Cut to 80 characters so that the overlong case does not flood a failure message.
        SCOPED_TRACE(c.url.substr(0, 80));
        EXPECT_EQ(!UrlOpener::Problem(c.url).has_value(), c.accepted);
        // An accepted address is Recorded, not Launched, because SetUp has switched launching off.
        EXPECT_EQ(UrlOpener::Open(c.url), c.accepted ? Outcome::Recorded : Outcome::Rejected);
    }
    // Each case calls Open once, so equal counts also show that Problem writes no record.
    EXPECT_EQ(Records().size(), std::size(cases)) << "refusals are recorded too";
}

TEST_F(UrlOpenerTest, ARefusedAddressIsLoggedOnOneLineAndRecordedAsRejected) {
    // Logged raw, the part after the newline would look like a separate error entry.
    EXPECT_EQ(UrlOpener::Open("javascript:alert(1)\nerror: forged line"), Outcome::Rejected);
    const auto lines = log->Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text.find('\n'), std::string::npos);
    const std::vector<json> records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["kind"], "open-url");
    EXPECT_EQ(records[0]["outcome"], "rejected");
    // The record keeps the full address, newline included, since JSON escapes it within one line.
    EXPECT_EQ(records[0]["url"], "javascript:alert(1)\nerror: forged line");
}

TEST_F(UrlOpenerTest, AnAcceptedAddressIsRecordedOwnerOnly) {
    const std::string url = "https://support.korvane.in/chat?token=abc";
    EXPECT_EQ(UrlOpener::Open(url), Outcome::Recorded);
    const std::vector<json> records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["url"], url);
    EXPECT_EQ(records[0]["outcome"], "recorded");
    EXPECT_FALSE(records[0]["timestamp"].get<std::string>().empty());
    EXPECT_EQ(test::TempDataFolder::Mode(folder.Data() / UrlOpener::RECORD_FILE), 0600u);
}

TEST_F(UrlOpenerTest, TheBrowserStartsOnlyWithADisplayAndLaunchingOn) {
    UrlOpener::SetLaunchEnabled(true);
    // This program ignores its arguments and exits at once with success.
    UrlOpener::SetLauncherProgram("true");  // stands in for xdg-open
    const std::string url = "https://example.org/";
    {
        // Both are cleared so that a desktop session on the test machine cannot count as a
        // display.
        ScopedEnv noX("DISPLAY", nullptr), noWayland("WAYLAND_DISPLAY", nullptr);
        EXPECT_EQ(UrlOpener::Open(url), Outcome::Recorded);
    }
    {
        // No display server has to run at :99, since the launched program never connects to one.
        ScopedEnv x("DISPLAY", ":99"), noWayland("WAYLAND_DISPLAY", nullptr);
        EXPECT_EQ(UrlOpener::Open(url), Outcome::Launched);
        UrlOpener::SetLaunchEnabled(false);
        EXPECT_EQ(UrlOpener::Open(url), Outcome::Recorded);
        UrlOpener::SetLaunchEnabled(true);
        // Display and switch both allow a launch here, so only the failed start can lead to
        // Recorded.
        UrlOpener::SetLauncherProgram("/nonexistent/korvane-browser");
        EXPECT_EQ(UrlOpener::Open(url), Outcome::Recorded) << "a missing browser is no launch";
    }
    std::vector<std::string> outcomes;
    for (const json& record : Records())
        outcomes.push_back(record["outcome"]);
    // Four calls to Open give four records in call order, with one launch among them.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"recorded", "launched", "recorded", "recorded"}));
}

TEST_F(UrlOpenerTest, TheEnvironmentSwitchTurnsLaunchingOff) {
    // Drops the override from SetUp, which would otherwise hide the environment variable.
    UrlOpener::SetLaunchEnabled(std::nullopt);
    // Unset, empty and "0" leave launching on, while "1" and "yes" turn it off.
    const std::pair<const char*, bool> cases[] = {
        {nullptr, true}, {"", true}, {"0", true}, {"1", false}, {"yes", false}};
    for (const auto& [value, enabled] : cases) {
        ScopedEnv env("KORVANE_NO_BROWSER", value);
        EXPECT_EQ(UrlOpener::LaunchEnabled(), enabled) << (value ? value : "(unset)");
    }
}

TEST_F(UrlOpenerTest, TheStorePageIsTheStoreAddressFollowedByThePackageId) {
    // The address already ends in "id=", so the package id is appended with no separator.
    BuildSettings::Set("storeAddress", "https://play.google.com/store/apps/details?id=");
    BuildSettings::Set("packageId", "in.korvane.racing");
    EXPECT_EQ(UrlOpener::StorePageUrl(),
              "https://play.google.com/store/apps/details?id=in.korvane.racing");
}

}  // namespace
