/*
 * Checks that the build version is non-empty and holds only digits and dots.
 */
#include "core/AppInfo.h"

#include <gtest/gtest.h>

TEST(AppInfo, VersionIsDottedNumbers) {
    const std::string_view version = Korvane::BuildVersion();
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string_view::npos);
}
