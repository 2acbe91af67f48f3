/*
 * Scans the game's source folder for component types that are absent from the registration list,
 * after registering both platform and game components.
 */
#include "core/GameComponents.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/prefabs/PlatformComponents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string SourceRoot() {
    // Cuts this file's own path at the last "tests/src/core/", so "/x/tests/src/core/A.cpp" gives
    // "/x/".
    const std::string self = __FILE__;
    return self.substr(0, self.rfind("tests/src/core/"));
}

TEST(GameComponents, EveryComponentTypeOfTheGameIsInItsList) {
    platform::RegisterPlatformComponents();
    Korvane::RegisterGameComponents();
    const auto unlisted = platform::ComponentRegistry::Get().UnlistedUnder(SourceRoot() + "src/");
    // The message is evaluated only on failure, when the list has a first element.
    EXPECT_TRUE(unlisted.empty())
        << "add a KV_LINK_COMPONENT line to src/core/GameComponents.cpp for: " << unlisted.front();
    EXPECT_NE(platform::ComponentRegistry::Get().Find("ProcessingUpdate"), nullptr);
}

}  // namespace
