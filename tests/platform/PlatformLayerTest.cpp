// The platform knows nothing of the game: its files include only platform/ headers (the build's
// include root keeps the game's headers out of reach; this also catches relative paths).
#include "tests/support/IncludeScan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using support::IncludeLine;

/// Folders a platform file must never name, besides any path that is not under platform/.
const std::set<std::string>& OtherTrees() {
    static const std::set<std::string> trees{
        "src",     "core",         "api",  "ui",  "screens", "network", "track",
        "content", "integrations", "race", "app", "server",  "tests",   "tools",
    };
    return trees;
}

bool StaysInThePlatform(const IncludeLine& include) {
    if (include.target.find("..") != std::string::npos) return false;
    if (include.quoted) return support::FirstSegment(include.target) == "platform";
    return !OtherTrees().contains(support::FirstSegment(include.target));
}

TEST(PlatformLayerTest, AnIncludeOutsideThePlatformIsRecognised) {
    struct Case {
        IncludeLine include;
        bool stays;
    };
    const std::vector<Case> cases{
        {{"platform/a.cpp", 1, "platform/engine/Log.h", true}, true},
        {{"platform/a.cpp", 1, "nlohmann/json.hpp", false}, true},
        {{"platform/a.cpp", 1, "core/GameConstants.h", true}, false},
        {{"platform/a.cpp", 1, "src/core/GameConstants.h", true}, false},
        {{"platform/a.cpp", 1, "../../src/core/GameConstants.h", true}, false},
        {{"platform/a.cpp", 1, "platform/../src/core/GameConstants.h", true}, false},
        {{"platform/a.cpp", 1, "screens/HomeScreen.h", false}, false},
        {{"platform/a.cpp", 1, "Log.h", true}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StaysInThePlatform(c.include), c.stays) << support::Describe(c.include);
}

TEST(PlatformLayerTest, PlatformFilesIncludeOnlyPlatformHeaders) {
    const std::vector<IncludeLine> includes = support::IncludesUnder("platform");
    ASSERT_GT(includes.size(), 100u);  // the scan read the platform's files
    std::vector<std::string> outside;
    for (const IncludeLine& include : includes)
        if (!StaysInThePlatform(include)) outside.push_back(support::Describe(include));
    EXPECT_THAT(outside, ::testing::IsEmpty()) << ::testing::PrintToString(outside);
}

}  // namespace
