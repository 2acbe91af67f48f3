/*
 * Starts real child processes and checks what they receive and return. Spawn yields a process id
 * or nothing, and Wait turns that id into the exit status. To see the arguments as the child saw
 * them, a small script prints them to a file with NUL separators, and the test splits that file
 * again.
 */
#include "platform/device/ProcessLauncher.h"

#include "TempDataFolder.h"
#include "platform/engine/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace platform;

// Each part must end in a NUL, and text after the last one is dropped: "a\0b\0" gives a and b,
// with no empty third part.
std::vector<std::string> SplitOnNul(const std::string& text) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (size_t end; (end = text.find('\0', begin)) != std::string::npos; begin = end + 1)
        parts.push_back(text.substr(begin, end - begin));
    return parts;
}

TEST(ProcessLauncher, TheChildGetsExactlyTheArgumentVectorWithNoShellInBetween) {
    test::TempDataFolder folder;
    const auto output = folder.Root() / "argv.out";
    const auto marker = folder.Root() / "injected";
    const auto script = folder.WriteFile(
        "print-args.sh", "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + output.string() + "'\n");

    // Through sh, so a temporary folder mounted noexec does not matter.
    const std::vector<std::string> argv = {"sh", script.string(),
                                           "https://example.org/?q=a b;touch " + marker.string() +
                                               "&x=$(touch " + marker.string() + ")`touch " +
                                               marker.string() + "`'\"*\nnext",
                                           "second"};
    // The address holds a semicolon, a command substitution, backticks, quotes, a star and a
    // newline. If a shell parsed it, one of the touch commands could create the marker file.
    const std::optional<pid_t> child = ProcessLauncher::Spawn(argv);
    ASSERT_TRUE(child.has_value());
    // Waiting comes before reading, since the output file is complete only once the script has
    // ended.
    EXPECT_EQ(ProcessLauncher::Wait(*child), 0);

    // The sh program takes argv[1] as its script, so "$@" starts at argv[2].
    EXPECT_EQ(SplitOnNul(test::TempDataFolder::ReadFile(output)),
              (std::vector<std::string>{argv[2], argv[3]}));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(ProcessLauncher, AMissingProgramIsAnErrorNotAChild) {
    ScopedLogCapture log;
    EXPECT_FALSE(ProcessLauncher::Spawn({"/nonexistent/korvane-helper", "x"}).has_value());
    // An empty vector names no program, so it must give no child either.
    EXPECT_FALSE(ProcessLauncher::Spawn({}).has_value());
    EXPECT_TRUE(log->Contains("cannot start /nonexistent/korvane-helper"));
}

TEST(ProcessLauncher, WaitGivesTheExitStatus) {
    const std::optional<pid_t> child = ProcessLauncher::Spawn({"sh", "-c", "exit 7"});
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(ProcessLauncher::Wait(*child), 7);
}

}  // namespace
