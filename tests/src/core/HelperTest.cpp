/*
 * Pins down the helper functions for text, random choice, numbers, vectors, colours and action
 * lists, mostly through tables of inputs and expected results walked by one loop. Expected values
 * are written out by hand or worked out independently in the test, as with the UTF-8 encoder and
 * the reference shuffle. The random tests draw from one generator shared through Helper, so they
 * reseed it first to be repeatable. Refused input is checked as well: depending on the helper it
 * shows as an empty optional, a null pointer, an error result or a log line.
 */
#include "core/Helper.h"

#include "core/CarType.h"
#include "core/RaceType.h"
#include "platform/engine/CapturingLogSink.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

using Korvane::Helper;
using platform::Color;
using platform::Vector2;
using platform::Vector3;

// UTF-8 of one code point, written out here so the test does not lean on the code under test.
std::string Utf8(char32_t c) {
    // The value picks the length, and each continuation byte carries six bits. U+00E9 takes two
    // bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4 + 6 + 6 bits, so U+3000 becomes E3 80 80.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Four bytes carry 3 + 6 + 6 + 6 bits, so U+1F600 becomes F0 9F 98 80.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

TEST(HelperText, RemoveWhitespaceTable) {
    struct Case {
        std::string input, expected, why;
    };
    // Only correctly encoded white space is removed; malformed bytes pass through untouched. The
    // literal after \xFF is split because a hex escape swallows every hex digit that follows it,
    // so the 1 would otherwise join the escape.
    const std::vector<Case> cases{
        {"", "", "empty"},
        {"9876543210", "9876543210", "nothing to remove"},
        {" 98 765 43210 ", "9876543210", "ASCII spaces anywhere"},
        {"a\tb\nc\rd\ve\ff", "abcdef", "tab, newline, CR, VT, FF"},
        {"98\u00A076", "9876", "U+00A0 no-break space"},
        {"98\u2003"
         "76",
         "9876", "U+2003 em space"},
        {"\u3000"
         "98\u3000",
         "98", "U+3000 ideographic space"},
        {"\u0085\u1680\u2028\u2029\u202F\u205Fx", "x", "other White_Space code points"},
        {"a\uFEFFb", "a\uFEFFb", "U+FEFF is not White_Space"},
        {"a\u200Bb", "a\u200Bb", "U+200B zero width space is not White_Space"},
        {"a\u180Eb", "a\u180Eb", "U+180E left White_Space in Unicode 6.3"},
        {"é ü 日本 語", "éü日本語", "multi-byte letters kept"},
        {"\xFF 1\x80",
         "\xFF"
         "1\x80",
         "stray bytes kept"},
        {"\xC2 ", "\xC2", "a lead byte without its continuation is kept"},
        {"\xC0\xA0x", "\xC0\xA0x", "overlong encoding of a space is invalid, kept"},
        {"\xE3\x80", "\xE3\x80", "truncated U+3000 kept"},
        {"\xED\xA0\x80", "\xED\xA0\x80", "encoded surrogate kept"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Helper::RemoveWhitespace(c.input), c.expected) << c.why;
}

TEST(HelperText, RemoveWhitespaceRemovesExactlyTheWhiteSpacePropertyBelowU3001) {
    const std::set<char32_t> whiteSpace{0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,
                                        0xA0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
                                        0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028,
                                        0x2029, 0x202F, 0x205F, 0x3000};
    // Runs one past U+3000, the highest entry in the set, so that its neighbour is checked too.
    for (char32_t c = 1; c <= 0x3001; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        // The brackets show that the bytes on both sides survive, and they leave a visible "<>"
        // when the character is removed.
        const std::string text = "<" + Utf8(c) + ">";
        const std::string expected = whiteSpace.contains(c) ? "<>" : text;
        ASSERT_EQ(Helper::RemoveWhitespace(text), expected)
            << "U+" << std::hex << static_cast<uint32_t>(c);
    }
    // A four-byte character lies outside the loop's range, so it gets its own check that it is
    // kept.
    EXPECT_EQ(Helper::RemoveWhitespace(Utf8(0x1F600) + " "), Utf8(0x1F600));
}

TEST(HelperText, LetterToAsciiCountsUtf16CodeUnits) {
    // Holds five UTF-16 units: one each for A and U+00E9, two for U+1F600 and one for the invalid
    // byte. Index 5 is therefore the first past the end. The pair comes from 0x1F600 - 0x10000 =
    // 0xF600, whose upper ten bits give 0xD800 + 0x3D and lower ten bits 0xDC00 + 0x200.
    const std::string text = "A\u00E9" + Utf8(0x1F600) + "\xFF";
    EXPECT_EQ(Helper::LetterToASCII(text, 0), 65);
    EXPECT_EQ(Helper::LetterToASCII(text, 1), 0xE9);
    EXPECT_EQ(Helper::LetterToASCII(text, 2), 0xD83D);  // the surrogate pair of U+1F600
    EXPECT_EQ(Helper::LetterToASCII(text, 3), 0xDE00);
    EXPECT_EQ(Helper::LetterToASCII(text, 4), 0xFFFD);  // an invalid byte
    EXPECT_EQ(Helper::LetterToASCII(text, 5), std::nullopt);
    EXPECT_EQ(Helper::LetterToASCII("", 0), std::nullopt);
}

TEST(HelperText, ValidationPatterns) {
    struct Case {
        bool (*check)(std::string_view);
        const char* name;
        std::string text;
        bool expected;
    };
    // The first three checks must match the whole text, so one trailing newline or foreign
    // character fails it. The age check only needs a digit somewhere, which is why "age 7 years"
    // passes. Capital letters fail the email check on either side of the @, and empty text fails
    // all four.
    const std::vector<Case> cases{
        {Helper::ValidateEmail, "email", "user@example.com", true},
        {Helper::ValidateEmail, "email", "first.last+tag@mail.example.co", true},
        {Helper::ValidateEmail, "email", "User@example.com", false},
        {Helper::ValidateEmail, "email", "user@Example.com", false},
        {Helper::ValidateEmail, "email", "user@example", false},
        {Helper::ValidateEmail, "email", "user@example.c", false},
        {Helper::ValidateEmail, "email", "@example.com", false},
        {Helper::ValidateEmail, "email", "user@@example.com", false},
        {Helper::ValidateEmail, "email", "user@example.com\n", false},
        {Helper::ValidateEmail, "email", "", false},
        {Helper::ValidateUsername, "username", "John_Doe 42", true},
        {Helper::ValidateUsername, "username", "#!@_", true},
        {Helper::ValidateUsername, "username", "name-with-dash", false},
        {Helper::ValidateUsername, "username", "\u00C9mile", false},
        {Helper::ValidateUsername, "username", "abc\n", false},
        {Helper::ValidateUsername, "username", "", false},
        {Helper::ValidatePassword, "password", "abc123XYZ", true},
        {Helper::ValidatePassword, "password", "abc 123", false},
        {Helper::ValidatePassword, "password", "pass!", false},
        {Helper::ValidatePassword, "password", "", false},
        {Helper::ValidateAge, "age", "25", true},
        {Helper::ValidateAge, "age", "age 7 years", true},
        {Helper::ValidateAge, "age", "twenty", false},
        {Helper::ValidateAge, "age", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.check(c.text), c.expected) << c.name << ": \"" << c.text << "\"";
}

TEST(HelperText, IsEmailFollowsTheSignUpCheck) {
    EXPECT_TRUE(Helper::IsEmail("player.one@example.co.in"));
    // Looser than ValidateEmail about the last part of the domain: a numeric address is accepted,
    // though a host without a dot is not.
    EXPECT_TRUE(Helper::IsEmail(std::string_view("a@10.0.0.1")));
    EXPECT_FALSE(Helper::IsEmail("player@localhost"));
    EXPECT_FALSE(Helper::IsEmail(std::nullopt));
    // The cast gives the null a character pointer type; a missing text counts as no email.
    EXPECT_FALSE(Helper::IsEmail(static_cast<const char*>(nullptr)));
}

TEST(HelperRandom, ShuffleGivesTheAlgorithmsPermutationForASeed) {
    for (const size_t count : {0u, 1u, 2u, 17u, 1000u}) {
        std::vector<int> items(count);
        std::iota(items.begin(), items.end(), 0);
        std::vector<int> expected = items;
        Helper::Reseed(20240601);
        Helper::Shuffle(items);

        // Expected order is computed rather than hard-coded, because the standard leaves the
        // output of uniform_int_distribution to each library. The same seed and the same sequence
        // of draws are needed for the two to agree.
        std::mt19937 reference(20240601);
        // Walks back from the end, swapping the last open slot with a random one among the first
        // n, itself included. Stopping at 2 means that 0 or 1 items draw nothing, and n - 1 never
        // goes below zero.
        for (size_t n = count; n >= 2; --n) {
            const size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(reference);
            std::swap(expected[k], expected[n - 1]);
        }
        EXPECT_EQ(items, expected) << count << " items";
        // Nothing drawn beyond the algorithm's own draws: the generators are still in step.
        EXPECT_EQ(Helper::rng(), reference()) << count << " items";
    }
}

TEST(HelperRandom, ShuffleWorksOnStringsAndArraysAndKeepsEveryItem) {
    std::vector<std::string> names{"Sedan", "Coupe", "Zonda", "Dodge", "Jeep", "Muscle"};
    std::array<int, 6> numbers{1, 2, 3, 4, 5, 6};
    Helper::Reseed(7);
    Helper::Shuffle(names);
    Helper::Shuffle(numbers);
    // Sorting a copy removes the random order, so the comparison fails only if an item was lost,
    // repeated or altered.
    std::vector<std::string> sortedNames = names;
    std::ranges::sort(sortedNames);
    EXPECT_EQ(sortedNames,
              (std::vector<std::string>{"Coupe", "Dodge", "Jeep", "Muscle", "Sedan", "Zonda"}));
    std::array<int, 6> sortedNumbers = numbers;
    std::ranges::sort(sortedNumbers);
    EXPECT_EQ(sortedNumbers, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
}

TEST(HelperRandom, BothShufflesReachEveryPermutationOfThree) {
    Helper::Reseed(99);
    std::set<std::vector<int>> seenShuffle, seenFy;
    // Three items have 3! = 6 orders. With 300 rounds an unbiased shuffle is practically certain
    // to show each of them, so a set smaller than 6 points to an order that cannot be reached.
    for (int i = 0; i < 300; ++i) {
        std::vector<int> a{1, 2, 3}, b{1, 2, 3};
        Helper::Shuffle(a);
        Helper::FYShuffle(b);
        seenShuffle.insert(a);
        seenFy.insert(b);
    }
    EXPECT_EQ(seenShuffle.size(), 6u);
    EXPECT_EQ(seenFy.size(), 6u);
}

TEST(HelperRandom, GenerateRandomTable) {
    struct Case {
        int count, min, max;
        const char* error;  ///< null when legal
    };
    // The range includes min and excludes max, so 0 to 5 holds five values: a count of 5 uses them
    // all and 6 is refused. An empty range is refused even for a count of 0. The INT_MIN and
    // INT_MAX rows need the size computed in a type wider than int, as 4294967295 does not fit in
    // 32 signed bits.
    const std::vector<Case> cases{
        {0, 0, 1, nullptr},
        {5, 0, 5, nullptr},
        {3, -10, -5, nullptr},
        {1, 41, 42, nullptr},
        {20, INT_MIN, INT_MAX, nullptr},
        {-1, 0, 10, "Range 0 to 10 (10 values), or count -1 is illegal"},
        {6, 0, 5, "Range 0 to 5 (5 values), or count 6 is illegal"},
        {0, 5, 5, "Range 5 to 5 (0 values), or count 0 is illegal"},
        {1, 10, 0, "Range 10 to 0 (-10 values), or count 1 is illegal"},
        {1, INT_MAX, INT_MIN,
         "Range 2147483647 to -2147483648 (-4294967295 values), or count 1 is illegal"},
    };
    Helper::Reseed(5);
    for (const Case& c : cases) {
        const auto result = Helper::GenerateRandom(c.count, c.min, c.max);
        // An illegal row carries the full expected message and holds no value to look at, so the
        // remaining checks are skipped.
        if (c.error) {
            EXPECT_FALSE(result.Ok()) << c.error;
            EXPECT_EQ(result.Error(), c.error);
            continue;
        }
        ASSERT_TRUE(result.Ok()) << result.Error();
        const std::vector<int>& values = result.Value();
        EXPECT_EQ(values.size(), static_cast<size_t>(c.count));
        // A set drops duplicates, so equal sizes mean that no value was drawn twice.
        EXPECT_EQ(std::set<int>(values.begin(), values.end()).size(), values.size()) << "distinct";
        for (const int v : values) {
            EXPECT_GE(v, c.min);
            EXPECT_LT(v, c.max);
        }
    }
}

TEST(HelperRandom, GenerateRandomOfTheWholeRangeComesInVaryingOrder) {
    Helper::Reseed(11);
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 20; ++i) {
        // Asking for 4 values out of 10 to 13 fixes which ones come back and leaves only their
        // order to chance.
        std::vector<int> values = Helper::GenerateRandom(4, 10, 14).Value();
        // Recorded before sorting, since sorting destroys the order being collected. There are 24
        // possible orders, so 20 rounds should easily give more than 5.
        orders.insert(values);
        std::ranges::sort(values);
        EXPECT_EQ(values, (std::vector<int>{10, 11, 12, 13}));
    }
    EXPECT_GT(orders.size(), 5u);
}

TEST(HelperRandom, GetRandomAndEnumerationValues) {
    Helper::Reseed(3);
    std::vector<int> empty;
    // The result is a pointer to an element, which is why an empty container can be answered with
    // null. Callers must check for it unless they know the container has items, as the loop below
    // does.
    EXPECT_EQ(Helper::GetRandom(empty), nullptr);
    const std::array<int, 3> three{4, 5, 6};
    std::set<int> picked;
    for (int i = 0; i < 100; ++i)
        picked.insert(*Helper::GetRandom(three));
    EXPECT_EQ(picked, (std::set<int>{4, 5, 6}));

    using Korvane::CarType;
    // These counts and the two excluded names depend on the enumerators of CarType: eight in all,
    // Sedan first and Shelby last. Adding or reordering car types means updating them.
    std::set<CarType> any, skipFirst, skipLast;
    for (int i = 0; i < 500; ++i) {
        any.insert(Helper::RandomEnumValue<CarType>());
        skipFirst.insert(Helper::RandomEnumValueSkipFirst<CarType>());
        skipLast.insert(Helper::RandomEnumValueSkipLast<CarType>());
    }
    EXPECT_EQ(any.size(), 8u);
    EXPECT_EQ(skipFirst.size(), 7u);
    EXPECT_FALSE(skipFirst.contains(CarType::Sedan));
    EXPECT_EQ(skipLast.size(), 7u);
    EXPECT_FALSE(skipLast.contains(CarType::Shelby));

    EXPECT_EQ(Helper::ToEnum<Korvane::RaceType>("TimeEvent"), Korvane::RaceType::TimeEvent);
    // Names must match in letter case too; an unknown one gives an empty optional rather than a
    // default value.
    EXPECT_EQ(Helper::ToEnum<Korvane::RaceType>("timeevent"), std::nullopt);
}

TEST(HelperNumbers, SortNumberListBothWays) {
    // The repeated 3 shows that equal values are kept. The descending sort then starts from the
    // ascending result, so it has to reorder the list in full.
    std::vector<int> ints{5, -1, 3, 3, 0};
    Helper::SortNumberList(ints, true);
    EXPECT_EQ(ints, (std::vector<int>{-1, 0, 3, 3, 5}));
    Helper::SortNumberList(ints, false);
    EXPECT_EQ(ints, (std::vector<int>{5, 3, 3, 0, -1}));
    std::vector<float> floats{0.5f, -2.25f, 10.0f};
    Helper::SortNumberList(floats, true);
    EXPECT_EQ(floats, (std::vector<float>{-2.25f, 0.5f, 10.0f}));
}

TEST(HelperNumbers, MapAndItsUnclampedForms) {
    struct Case {
        float a1, a2, b1, b2, v, map, umap;
    };
    // Map holds the result inside the target range while UMap lets it run past. For -5 in 0 to 10
    // the fraction is -0.5, giving 0 clamped and -50 unclamped. Either range may be reversed: 2.5
    // in 10 to 0 is (2.5 - 10) / (0 - 10) = 0.75.
    const std::vector<Case> cases{
        {0, 10, 0, 100, 5, 50, 50},        {0, 10, 0, 100, -5, 0, -50},
        {0, 10, 0, 100, 15, 100, 150},     {0, 10, 100, 0, 2, 80, 80},
        {10, 0, 0, 1, 2.5f, 0.75f, 0.75f}, {10, 0, 0, 1, 12, 0, -0.2f},
        {3, 3, 7, 9, 100, 7, 7},  // an empty source range gives the start of the target
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Helper::Map(c.a1, c.a2, c.b1, c.b2, c.v), c.map, 1e-5f) << c.v;
        EXPECT_NEAR(Helper::UMap(c.a1, c.a2, c.b1, c.b2, c.v), c.umap, 1e-5f) << c.v;
    }
    // Fractions outside 0 to 1 extend the line: 2 + (4 - 2) * 1.5 = 5. The inverse gives that 1.5
    // back, and answers 0 when both ends are equal instead of dividing by zero.
    EXPECT_FLOAT_EQ(Helper::ULerp(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(Helper::ULerp(2, 4, -1), 0);
    EXPECT_FLOAT_EQ(Helper::UInverseLerp(2, 4, 5), 1.5f);
    EXPECT_FLOAT_EQ(Helper::UInverseLerp(3, 3, 5), 0);
}

TEST(HelperNumbers, DampClosesTheGapByOneMinusSmoothingToTheDt) {
    // The share of the gap that remains is smoothing to the power of dt. With 0.5 and dt 2 that is
    // 0.25, so 10 * 0.75 = 7.5, the same place two steps of dt 1 would reach. Zero dt changes
    // nothing, and zero smoothing arrives at once.
    EXPECT_FLOAT_EQ(Helper::Damp(0, 10, 0.5f, 1), 5);
    EXPECT_FLOAT_EQ(Helper::Damp(0, 10, 0.5f, 2), 7.5f);
    EXPECT_FLOAT_EQ(Helper::Damp(0, 10, 0.5f, 0), 0);
    EXPECT_FLOAT_EQ(Helper::Damp(0, 10, 0, 0.1f), 10);
    const Vector3 v = Helper::Damp(Vector3{0, 0, 0}, Vector3{4, 8, -4}, 0.25f, 1);
    EXPECT_FLOAT_EQ(v.x, 3);
    EXPECT_FLOAT_EQ(v.y, 6);
    EXPECT_FLOAT_EQ(v.z, -3);
}

TEST(HelperNumbers, IsBetweenIncludesBothBounds) {
    struct Case {
        float value, min, max;
        bool expected;
    };
    // Reversed bounds are not swapped, so nothing lies between 10 and 0.
    const std::vector<Case> cases{
        {5, 0, 10, true},      {10, 0, 10, true},       {0, 0, 10, true},
        {-0.1f, 0, 10, false}, {10.001f, 0, 10, false}, {5, 10, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Helper::IsBetween(c.value, c.min, c.max), c.expected)
            << c.value << " in " << c.min << ".." << c.max;
    // The large y value must not influence the x and z checks.
    const Vector3 p{1, 50, 20};
    EXPECT_TRUE(Helper::IsXBetween(p, 0, 1));
    EXPECT_FALSE(Helper::IsZBetween(p, 0, 1));
    EXPECT_TRUE(Helper::IsZBetween(p, 19, 20));
}

TEST(HelperVectors, GeneratePointsBetweenGivesSectionCentres) {
    const auto one = Helper::GeneratePointsBetween({0, 0, 0}, {10, 2, -4}, 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(*one, (std::vector<Vector3>{{5, 1, -2}}));
    // Splitting 8 units of x into four gives sections 2 long with centres at 1, 3, 5 and 7. The
    // two end points themselves are not part of the result.
    const auto four = Helper::GeneratePointsBetween({0, 0, 0}, {8, 0, 4}, 4);
    ASSERT_TRUE(four);
    EXPECT_EQ(*four,
              (std::vector<Vector3>{{1, 0, 0.5f}, {3, 0, 1.5f}, {5, 0, 2.5f}, {7, 0, 3.5f}}));
}

TEST(HelperVectors, GeneratePointsBetweenRefusesNoSections) {
    // Set up before the calls so that it catches their messages. Zero and negative counts are both
    // refused with an empty optional, and the log names the value that was passed.
    platform::ScopedLogCapture log;
    EXPECT_EQ(Helper::GeneratePointsBetween({0, 0, 0}, {1, 1, 1}, 0), std::nullopt);
    EXPECT_EQ(Helper::GeneratePointsBetween({0, 0, 0}, {1, 1, 1}, -3), std::nullopt);
    EXPECT_TRUE(log->Contains("chunkAmount Distance must be > 0 instead of 0"));
    EXPECT_TRUE(log->Contains("chunkAmount Distance must be > 0 instead of -3"));
}

TEST(HelperVectors, GetAngleWithXAxisStaysInZeroTo360) {
    struct Case {
        Vector2 a, b;
        float degrees;
    };
    // The angle is that of the direction from a to b, so {5, 5} to {5, 6} gives 90 just as {0, 0}
    // to {0, 1} does. Directions below the axis count on past 180 instead of turning negative,
    // hence 270 for straight down.
    const std::vector<Case> cases{
        {{0, 0}, {1, 0}, 0},       {{0, 0}, {0, 1}, 90},   {{0, 0}, {-1, 0}, 180},
        {{0, 0}, {0, -1}, 270},    {{0, 0}, {1, -1}, 315}, {{5, 5}, {5, 6}, 90},
        {{0, 0}, {1, -1e-30f}, 0},  // just below the axis: 360 in float, so 0
    };
    for (const Case& c : cases) {
        const float angle = Helper::GetAngleWithXAxis(c.a, c.b);
        EXPECT_NEAR(angle, c.degrees, 1e-4f) << c.b.x << "," << c.b.y;
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
    }
}

TEST(HelperVectors, GetAngleIsUnsignedAtTheMiddlePoint) {
    EXPECT_NEAR(Helper::GetAngle({1, 0, 0}, {0, 0, 0}, {0, 1, 0}), 90, 1e-4);
    EXPECT_NEAR(Helper::GetAngle({0, 1, 0}, {0, 0, 0}, {1, 0, 0}), 90, 1e-4);
    // The second argument is the corner: seen from {1, 1, 0} the others lie at {2, 2, 0} and {-2,
    // -2, 0}, exactly opposite. Swapping the outer points, as in the first two checks, does not
    // change the sign.
    EXPECT_NEAR(Helper::GetAngle({3, 3, 0}, {1, 1, 0}, {-1, -1, 0}), 180, 1e-4);
    EXPECT_NEAR(Helper::GetAngle({2, 0, 0}, {0, 0, 0}, {5, 0, 0}), 0, 1e-4);
    // A point that coincides with the corner has no direction, and the answer is then 0 rather
    // than NaN.
    EXPECT_EQ(Helper::GetAngle({0, 0, 0}, {0, 0, 0}, {1, 0, 0}), 0);
}

TEST(HelperVectors, LerpAngleUnclampedTakesTheShortWay) {
    struct Case {
        float a, b, t, expected;
    };
    // The difference is reduced to the shorter turn, but the result is not wrapped: 350 to 10 is
    // +20, so halfway is 360, not 0. An exact half turn goes the positive way, even from 0 to
    // -180. The factor is not limited either: 2 goes twice the distance and -1 goes backwards.
    const std::vector<Case> cases{
        {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 180, 1, 180},
        {0, -180, 1, 180},    {0, 90, 2, 180},    {0, 270, 1, -90},
        {720, 0, 1, 720},     {0, 90, -1, -90},   {-170, 170, 0.5f, -180},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Helper::LerpAngleUnclamped(c.a, c.b, c.t), c.expected, 1e-4f)
            << c.a << " -> " << c.b << " at " << c.t;
}

TEST(HelperVectors, ReshapingAndRotation) {
    EXPECT_EQ(Helper::ToVec2({1, 2, 3}), (Vector2{1, 2}));
    EXPECT_EQ(Helper::ToVec3({1, 2}), (Vector3{1, 2, 0}));
    EXPECT_EQ(Helper::WithY({1, 2, 3}, 9), (Vector3{1, 9, 3}));
    // Positive degrees turn counter-clockwise and the length is kept, so {1, 0} becomes {0, 1} and
    // {2, 1} turned by 180 becomes {-2, -1}.
    const Vector2 quarter = Helper::DirToPoint({1, 0}, 90);
    EXPECT_NEAR(quarter.x, 0, 1e-6f);
    EXPECT_NEAR(quarter.y, 1, 1e-6f);
    const Vector2 half = Helper::DirToPoint({2, 1}, 180);
    EXPECT_NEAR(half.x, -2, 1e-6f);
    EXPECT_NEAR(half.y, -1, 1e-6f);
}

TEST(HelperColor, HexRoundTripsEveryByteValue) {
    for (int v = 0; v < 256; ++v) {
        // Each channel passes through all 256 values. This holds for v * 7 as well, because 7 is
        // odd and so gives no repeats modulo 256. The three channels also differ for most v, which
        // exposes swapped channels.
        const std::string hex = fmt::format("#{:02X}{:02X}{:02X}", v, 255 - v, (v * 7) % 256);
        const auto color = Helper::ColorFromHex(hex);
        ASSERT_TRUE(color) << hex;
        EXPECT_EQ(Helper::HexFromColor(*color, true), hex);
        EXPECT_EQ(Helper::HexFromColor(*color, false), hex.substr(1));
        // Six digits carry no alpha, so the colour comes out opaque.
        EXPECT_EQ(color->a, 1.0f);
    }
}

TEST(HelperColor, HexTexts) {
    EXPECT_EQ(Helper::HexFromColor(Helper::ColorFromInt(18, 52, 86), true), "#123456");
    // 1.5 is held to FF and -1 to 00, while 0.5 * 255 = 127.5 rounds up to 128, which is 80 in
    // hex.
    EXPECT_EQ(Helper::HexFromColor(Color{1.5f, -1, 0.5f}, false), "FF0080");  // clamped, rounded
    const auto lower = Helper::ColorFromHex("abcdef");
    ASSERT_TRUE(lower);
    EXPECT_EQ(Helper::HexFromColor(*lower, true), "#ABCDEF");
    // In eight-digit text the alpha comes last, unlike the packed number taken by FromArgb, where
    // it comes first.
    const auto withAlpha = Helper::ColorFromHex("#11223380");
    ASSERT_TRUE(withAlpha);
    EXPECT_FLOAT_EQ(withAlpha->a, 128.0f / 255.0f);
    // Accepted text has six or eight hex digits after at most one #; other lengths, inner spaces
    // and non-hex letters are refused.
    for (const char* bad : {"", "#", "12345", "#1234567", "GG0000", "#12 456", "##123456"})
        EXPECT_EQ(Helper::ColorFromHex(bad), std::nullopt) << '"' << bad << '"';
}

TEST(HelperColor, ChannelsAndBrightness) {
    EXPECT_EQ(Helper::WithAlpha(Color{0.1f, 0.2f, 0.3f, 1}, 0.5f), (Color{0.1f, 0.2f, 0.3f, 0.5f}));
    EXPECT_EQ(Helper::ColorFromInt(255, 0, 51, 0), (Color{1, 0, 0.2f, 0}));
    // The argument order differs: FromArgb takes alpha first and ColorFromInt takes it last.
    // Packed, 0x80FF0033 splits into alpha 128, red 255, green 0 and blue 51.
    EXPECT_EQ(Helper::FromArgb(0, 255, 0, 51), Helper::ColorFromInt(255, 0, 51, 0));
    EXPECT_EQ(Helper::FromArgb(0x80FF0033u), Helper::ColorFromInt(255, 0, 51, 128));
    const std::vector<std::pair<char, int>> digits{{'0', 0},  {'9', 9},  {'a', 10}, {'F', 15},
                                                   {'g', -1}, {' ', -1}, {'#', -1}};
    for (const auto& [c, v] : digits)
        EXPECT_EQ(Helper::HexToInt(c), v) << c;

    const Color grey{0.5f, 0.5f, 0.5f, 0.7f};
    // A positive factor closes that share of the gap to white, 0.5 + (1 - 0.5) * 0.5 = 0.75; a
    // negative one scales towards black, 0.5 * (1 - 0.5) = 0.25. Too large a factor stops at
    // white, and alpha never changes.
    EXPECT_EQ(Helper::ChangeColorBrightness(grey, 0.5f), (Color{0.75f, 0.75f, 0.75f, 0.7f}));
    EXPECT_EQ(Helper::ChangeColorBrightness(grey, -0.5f), (Color{0.25f, 0.25f, 0.25f, 0.7f}));
    EXPECT_EQ(Helper::ChangeColorBrightness(grey, 0), grey);
    EXPECT_EQ(Helper::ChangeColorBrightness(grey, 3), (Color{1, 1, 1, 0.7f}));
}

TEST(HelperTasks, ParamsToArrayKeepsTheOrder) {
    std::string order;
    // The two lambdas have different types, so they must be converted to a common callable type to
    // share one container. Both write to order by reference, which therefore has to outlive them.
    const auto actions = Helper::ParamsToArray([&] { order += "a"; }, [&] { order += "b"; });
    ASSERT_EQ(actions.size(), 2u);
    for (const auto& action : actions)
        action();
    EXPECT_EQ(order, "ab");
}

}  // namespace
