/*
 * Runs a table of texts through IsEmail and compares each answer with the expected one. The short
 * rows mark the limits of each rule, and the megabyte rows exercise input that could exhaust a
 * matcher that recurses or backtracks.
 */
#include "core/GameConstants.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Korvane::Tests {
namespace {

struct EmailCase {
    const char* what;
    // Nullopt means no text at all, which is kept apart from an empty string.
    std::optional<std::string> text;
    bool expected;
};

// Adds whole units until the size is reached, so the result can be slightly longer than asked:
// "ab." for 1048576 bytes gives 349526 units, or 1048578 bytes. The unit must not be empty, or the
// loop would never end.
std::string Repeat(std::string_view unit, size_t bytes) {
    std::string out;
    out.reserve(bytes + unit.size());
    while (out.size() < bytes)
        out += unit;
    return out;
}

constexpr size_t MEGABYTE = 1 << 20;

TEST(GameConstantsEmail, DecidesByTheWholeText) {
    // Neighbouring rows differ in one point to show where a rule turns. A single character before
    // the at sign must be a letter, though "9-_x" passes. A domain label needs two characters and
    // starts with a letter, and the last label has two to four letters. The alternative is four
    // numbers up to 255, where leading zeros are allowed.
    const EmailCase cases[] = {
        {"one letter before the at sign", "a@bc.com", true},
        {"one digit before the at sign", "1@bc.com", false},
        {"one underscore before the at sign", "_@bc.com", false},
        {"two word characters", "a1@bc.com", true},
        {"digits, hyphen and underscore", "9-_x@bc.com", true},
        {"dot-separated local part", "first.last-2@bc.com", true},
        {"one-letter local parts between dots", "a.b.c@bc.com", true},
        {"local part ends with a dot", "ab.@bc.com", false},
        {"local part starts with a dot", ".ab@bc.com", false},
        {"two dots in a row", "a..b@bc.com", false},
        {"empty local part", "@bc.com", false},
        {"space in the local part", "a b@bc.com", false},
        {"letter outside ASCII", "\xc3\xa9\xc3\xa9@bc.com", false},
        {"two at signs", "ab@@bc.com", false},
        {"domain without a dot", "ab@bccom", false},
        {"several labels", "ab@mail.example.co", true},
        {"label with digits, hyphen, underscore", "ab@m4-i_l.in", true},
        {"one-character label", "ab@b.com", false},
        {"one-character inner label", "ab@bc.d.com", false},
        {"label starting with a digit", "ab@1bc.com", false},
        {"two-letter last label", "ab@bc.in", true},
        {"four-letter last label", "ab@bc.info", true},
        {"upper-case last label", "ab@bc.COM", true},
        {"five-letter last label", "ab@bc.comma", false},
        {"one-letter last label", "ab@bc.c", false},
        {"digit in the last label", "ab@bc.c0m", false},
        {"dotted quad", "ab@192.168.0.1", true},
        {"dotted quad at its limits", "ab@255.255.255.255", true},
        {"dotted quad with leading zeros", "ab@099.0.00.1", true},
        {"dotted quad above 255", "ab@256.1.1.1", false},
        {"three numbers", "ab@1.2.3", false},
        {"five numbers", "ab@1.2.3.4.5", false},
        {"trailing space", "ab@bc.com ", false},
        {"trailing line break", "ab@bc.com\n", false},
        {"empty text", "", false},
        {"missing text", std::nullopt, false},
        {"1 MB of one letter", Repeat("a", MEGABYTE), false},
        {"1 MB of dotted letters", Repeat("a.", MEGABYTE), false},
        {"1 MB of at signs and letters", Repeat("a@", MEGABYTE), false},
        {"1 MB local part", Repeat("a", MEGABYTE) + "@bc.com", true},
        {"1 MB of domain labels, no last label", "ab@" + Repeat("ab.", MEGABYTE), false},
    };
    for (const EmailCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The view borrows the string held in the table, which outlives the call, and a missing
        // text stays missing instead of becoming empty.
        const std::optional<std::string_view> text =
            c.text ? std::optional<std::string_view>(*c.text) : std::nullopt;
        EXPECT_EQ(GameConstants::IsEmail(text), c.expected);
    }
    // A null C string must be answered with false, not read.
    EXPECT_FALSE(GameConstants::IsEmail(static_cast<const char*>(nullptr)));
}

}  // namespace
}  // namespace Korvane::Tests
