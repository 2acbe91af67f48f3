/*
 * Pins the exact JSON text a RaceLog turns into, so a change in key order, spacing or escaping
 * fails here.
 */
#include "api/records/RaceLog.h"

#include <gtest/gtest.h>

namespace Korvane::Tests {
namespace {

TEST(RaceLogTest, WritesExactlyTheTwoKeysInOrder) {
    EXPECT_EQ((RaceLog{"Join Race", "FastRider7 joined"}).ToJson(),
              R"({"activity":"Join Race","message":"FastRider7 joined"})");
}

TEST(RaceLogTest, EscapesQuotesAndNeverFailsOnInvalidUtf8) {
    EXPECT_EQ((RaceLog{"Quit", "said \"bye\"\n"}).ToJson(),
              R"({"activity":"Quit","message":"said \"bye\"\n"})");
    // A lone E9 byte is not valid UTF-8, so it is written as EF BF BD, the replacement character
    // U+FFFD.
    EXPECT_EQ((RaceLog{"Quit", "Caf\xE9"}).ToJson(),
              "{\"activity\":\"Quit\",\"message\":\"Caf\xEF\xBF\xBD\"}");
}

}  // namespace
}  // namespace Korvane::Tests
