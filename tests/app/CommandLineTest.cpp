/*
 * Checks how an argument list becomes a CommandLine, and how its address and log options are laid
 * over the platform's build settings. The tests go through Parse, which hands back the parser's
 * own result: an empty optional lets the program carry on, while a value is its exit code, 2 for a
 * bad option and 0 for help. The build settings are shared by the whole process, so the tests that
 * write them call Reset before they start and again at the end.
 */
#include "app/CommandLine.h"

#include "platform/engine/BuildSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Korvane::App::CommandLine;

// Takes args by value because it puts a program name in front, where a real argv has one. An empty
// list therefore reaches the parser as a count of 1, and argv has no closing null pointer, so the
// count is what bounds it.
std::optional<int> Parse(std::vector<std::string> args, CommandLine& out) {
    // Must come before the c_str() calls: inserting moves the strings, and a short string keeps
    // its characters inside the object, so pointers taken earlier would dangle.
    args.insert(args.begin(), "korvane");
    // These pointers borrow from args and end with this call, so out must not hold on to them.
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return Korvane::App::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out);
}

// One argument list, without the program name, that the parser has to refuse. The reason serves
// both as the printed case name and as the message of a failed check.
struct BadCase {
    std::vector<std::string> args;
    std::string why;
};

// Names the case by its reason: without it the test names hold the case's bytes, heap
// addresses included, which change from one discovery run to the next.
void PrintTo(const BadCase& badCase, std::ostream* out) {
    *out << badCase.why;
}

class CommandLineErrorTest : public ::testing::TestWithParam<BadCase> {};

// Compares the exit code and the usage text, not the complaint itself. Each list in the table
// should therefore be wrong in one way, or it may be refused for something other than its stated
// reason.
TEST_P(CommandLineErrorTest, ABadOptionPrintsTheUsageAndExitsWithTwo) {
    CommandLine options;
    testing::internal::CaptureStderr();
    const auto code = Parse(GetParam().args, options);
    // Ends the capture before the first ASSERT, which may return early. A capture left open would
    // make the next one abort the test program.
    const std::string printed = testing::internal::GetCapturedStderr();
    // An ASSERT, since reading an empty optional on the next line would be undefined.
    ASSERT_TRUE(code.has_value()) << GetParam().why;
    EXPECT_EQ(*code, 2) << GetParam().why;
    EXPECT_NE(printed.find("Usage"), std::string::npos) << printed;
}

// The bad values are well formed up to the point they test. "ABC" has good hex digits but three of
// them, "10x10" is a proper size but a small one, and "900000000x" has the full ten characters, so
// its letter is at fault and not its length. Most bot rows start from a complete bot call with
// --headless, a name and a ten-digit number, then spoil or add one thing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrorTest,
    ::testing::Values(
        BadCase{{"--no-such-option"}, "unknown option"},
        BadCase{{"stray"}, "a positional argument"},
        BadCase{{"--seconds", "-1"}, "negative seconds"},
        BadCase{{"--seconds", "soon"}, "not a number"}, BadCase{{"--window", "720"}, "no height"},
        BadCase{{"--window", "10x10"}, "too small"},
        BadCase{{"--window", "720x1280x3"}, "three numbers"},
        BadCase{{"--server", "127.0.0.1:8443"}, "no scheme"},
        BadCase{{"--server", "ftp://x"}, "wrong scheme"},
        BadCase{{"--rooms", "https://x"}, "not a WebSocket address"},
        BadCase{{"--pinned-key", "ABC"}, "odd digit count"},
        BadCase{{"--pinned-key", "AB,XY"}, "not hex"},
        BadCase{{"--log-level", "loud"}, "unknown level"},
        BadCase{{"--headless", "--capture", "x.png"}, "capture without pixels"},
        BadCase{{"--seconds"}, "a value missing"},
        BadCase{{"--bot", "--bot-name", "b", "--bot-phone", "9000000001"},
                "a bot without --headless"},
        BadCase{{"--headless", "--bot", "--bot-phone", "9000000001"}, "a bot without a name"},
        BadCase{{"--headless", "--bot", "--bot-name", "b", "--bot-phone", "90000"},
                "a short mobile number"},
        BadCase{{"--headless", "--bot", "--bot-name", "b", "--bot-phone", "900000000x"},
                "a mobile number with a letter"},
        BadCase{{"--headless", "--bot", "--bot-name", "b", "--bot-phone", "9000000001", "--flow",
                 "f.yaml"},
                "a bot with a flow"},
        BadCase{{"--headless", "--bot", "--bot-name", "b", "--bot-phone", "9000000001",
                 "--bot-vehicle", "truck"},
                "an unknown vehicle class"},
        BadCase{{"--headless", "--bot", "--bot-name", "b", "--bot-phone", "9000000001",
                 "--bot-deposit", "5"},
                "a deposit below the gateway's least"},
        BadCase{{"--races", "-1"}, "negative races"}));

// The parser sees just the program name here, so the fields show what a fresh CommandLine holds
// after a parse that changes nothing.
TEST(CommandLineTest, TheDefaultsAreAPortraitWindowOnTheBuildSettings) {
    CommandLine options;
    EXPECT_FALSE(Parse({}, options).has_value());
    EXPECT_FALSE(options.headless);
    EXPECT_EQ(options.windowWidth, 720);
    EXPECT_EQ(options.windowHeight, 1280);
    EXPECT_TRUE(options.server.empty());
    EXPECT_EQ(options.logLevel, "info");
}

// Passes the options together, so one that swallowed its neighbour's value would show. The window
// is 1280x720, the reverse of the default 720 by 1280, so a size that was ignored or swapped
// cannot pass. The two addresses are checked through the build settings in a later test.
TEST(CommandLineTest, EveryOptionLandsInItsField) {
    CommandLine options;
    const auto code = Parse(
        {"--headless", "--render",           "--fast",       "--seconds", "2.5",
         "--window",   "1280x720",           "--scene",      "UiSample",  "--screenshot-dir",
         "/tmp/shots", "--capture",          "home",         "--server",  "https://10.0.0.2:8443",
         "--rooms",    "ws://10.0.0.2:2567", "--pinned-key", "ab01,CD23", "--log-level",
         "error",      "--data-dir",         "/tmp/d",       "--flow",    "f.yaml"},
        options);
    EXPECT_FALSE(code.has_value());
    EXPECT_TRUE(options.headless && options.render && options.fast);
    EXPECT_DOUBLE_EQ(options.seconds, 2.5);
    EXPECT_EQ(options.windowWidth, 1280);
    EXPECT_EQ(options.windowHeight, 720);
    EXPECT_EQ(options.scene, "UiSample");
    EXPECT_EQ(options.screenshotDir, "/tmp/shots");
    EXPECT_EQ(options.capture, "home");
    // One comma-separated argument becomes a list in the same order, with its hex digits in upper
    // case: "ab01,CD23" gives AB01 and CD23.
    EXPECT_EQ(options.pinnedKeys, (std::vector<std::string>{"AB01", "CD23"}));
    EXPECT_EQ(options.logLevel, "error");
    EXPECT_EQ(options.flow, "f.yaml");
}

// --headless has to be in the list, because a bot without it is refused with code 2. The entry
// stays text, "50", while the deposit becomes the number 500.
TEST(CommandLineTest, TheBotOptionsLandInTheirFields) {
    CommandLine options;
    const auto code = Parse(
        {"--headless", "--bot", "--bot-name", "bot7", "--bot-phone", "9000100007", "--bot-vehicle",
         "follow", "--bot-entry", "50", "--bot-deposit", "500", "--bot-throttle", "0.6", "--races",
         "3", "--bot-report", "/tmp/r.jsonl", "--bot-setup"},
        options);
    EXPECT_FALSE(code.has_value());
    EXPECT_TRUE(options.bot && options.botSetup);
    EXPECT_EQ(options.botName, "bot7");
    EXPECT_EQ(options.botPhone, "9000100007");
    EXPECT_EQ(options.botVehicle, "follow");
    EXPECT_EQ(options.botEntry, "50");
    EXPECT_EQ(options.botDeposit, 500);
    EXPECT_FLOAT_EQ(options.botThrottle, 0.6f);
    EXPECT_EQ(options.races, 3);
    EXPECT_EQ(options.botReport, "/tmp/r.jsonl");
}

// Asking for help also yields a value, so the program stops, but with 0 and with the text on
// standard output, where bad options use standard error.
TEST(CommandLineTest, HelpPrintsTheUsageAndExitsWithZero) {
    CommandLine options;
    testing::internal::CaptureStdout();
    const auto code = Parse({"--help"}, options);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0);
    EXPECT_NE(printed.find("--window"), std::string::npos);
}

// The two base addresses start out different and both must end as the --server value, so
// overwriting just one of them would show. The room address also starts with another value, which
// proves that --rooms replaced it.
TEST(CommandLineTest, ServerSetsBothBaseAddressesAndTheKeysAList) {
    platform::BuildSettings::Reset();
    platform::BuildSettings::Set("productionBaseUrl", "https://api.example");
    platform::BuildSettings::Set("stagingBaseUrl", "https://staging.example");
    platform::BuildSettings::Set("roomServiceAddress", "ws://rooms.example");
    CommandLine options;
    ASSERT_FALSE(Parse({"--server", "https://127.0.0.1:9443", "--pinned-key", "AA,BB", "--rooms",
                        "ws://127.0.0.1:3567"},
                       options)
                     .has_value());
    // Parse fills the struct; this call then carries the options over into the build settings, so
    // it has to come after a successful parse.
    Korvane::App::ApplyBuildSettingOptions(options);
    EXPECT_EQ(platform::BuildSettings::GetString("productionBaseUrl"), "https://127.0.0.1:9443");
    EXPECT_EQ(platform::BuildSettings::GetString("stagingBaseUrl"), "https://127.0.0.1:9443");
    EXPECT_EQ(platform::BuildSettings::GetStringList("pinnedPublicKeys"),
              (std::vector<std::string>{"AA", "BB"}));
    EXPECT_EQ(platform::BuildSettings::GetString("roomServiceAddress"), "ws://127.0.0.1:3567");
    platform::BuildSettings::Reset();
}

// --headless is passed alone: a run that names no address, key or log level must leave the
// settings as the build made them.
TEST(CommandLineTest, WithoutTheAddressOptionsTheBuildSettingsStay) {
    platform::BuildSettings::Reset();
    platform::BuildSettings::Set("productionBaseUrl", "https://api.example");
    CommandLine options;
    ASSERT_FALSE(Parse({"--headless"}, options).has_value());
    Korvane::App::ApplyBuildSettingOptions(options);
    EXPECT_EQ(platform::BuildSettings::GetString("productionBaseUrl"), "https://api.example");
    EXPECT_FALSE(platform::BuildSettings::Has("pinnedPublicKeys"));
    EXPECT_TRUE(platform::BuildSettings::GetBool("debugLog", true)) << "the build's own";
    platform::BuildSettings::Reset();
}

TEST(CommandLineTest, ErrorsOnlyTurnTheBuildsDebugLogOff) {
    // Each round sets debugLog to true afresh, since the "error" round leaves it false and the
    // "info" round has to show that true survives.
    for (const char* level : {"error", "info"}) {
        platform::BuildSettings::Reset();
        platform::BuildSettings::Set("debugLog", true);
        CommandLine options;
        ASSERT_FALSE(Parse({"--log-level", level}, options).has_value());
        Korvane::App::ApplyBuildSettingOptions(options);
        // The expected value is false for "error" and true for "info". The level is wrapped in a
        // std::string because comparing two char pointers would compare addresses.
        EXPECT_EQ(platform::BuildSettings::GetBool("debugLog", true), std::string(level) != "error")
            << level;
    }
    platform::BuildSettings::Reset();
}

}  // namespace
