/*
 * Checks how styled text runs are broken into lines and pieces, using a fixed measure so that
 * expected widths follow from counting bytes. The wrap cases join the pieces of a line and compare
 * plain strings; the other tests look at the pieces themselves for position, source run and byte
 * count.
 */
#include "platform/render/TextLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

/// Ten pixels a byte: widths are easy to read.
float Measure(const TextRun&, std::string_view text) {
    return 10.0f * static_cast<float>(text.size());
}

std::vector<std::string> LineTexts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& line : lines) {
        std::string text;
        for (const TextPiece& piece : line.pieces)
            text += piece.text;
        out.push_back(text);
    }
    return out;
}

struct WrapCase {
    std::string text;
    float maxWidth;
    std::vector<std::string> lines;
};

class TextLayoutWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextLayoutWrapTest, BreaksAtSpacesNewlinesAndInsideOverlongWords) {
    const WrapCase& c = GetParam();
    const std::vector<TextRun> runs{{c.text, Color::White(), false, false}};
    EXPECT_EQ(LineTexts(TextLayout::Lines(runs, c.maxWidth, Measure)), c.lines);
}

// A maximum of 0 turns wrapping off, though a newline still breaks. "one two" is 7 bytes, so 70
// pixels: it fits in 70 but not in 69. At 40 an overlong word is cut every four letters, and empty
// text still gives one empty line.
INSTANTIATE_TEST_SUITE_P(Cases, TextLayoutWrapTest,
                         ::testing::Values(WrapCase{"one two three", 0, {"one two three"}},
                                           WrapCase{"one two three", 70, {"one two", "three"}},
                                           WrapCase{"one two three", 69, {"one", "two", "three"}},
                                           WrapCase{"a\nb", 0, {"a", "b"}},
                                           WrapCase{"abcdefghij", 40, {"abcd", "efgh", "ij"}},
                                           WrapCase{"x abcdefgh", 40, {"x", "abcd", "efgh"}},
                                           WrapCase{"", 100, {""}}));

TEST(TextLayoutTest, RunsOfOneLineKeepTheirStylesAndPositions) {
    const std::vector<TextRun> runs{{"WIN ", Color::White(), false, false},
                                    {"BIG", Color::Red(), true, false}};
    const auto lines = TextLayout::Lines(runs, 0, Measure);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].pieces.size(), 2u);
    // A piece points into the caller's vector, so the runs must outlive the lines. "WIN " takes 4
    // bytes, which starts the second piece at 40, and "BIG" brings the width to 70.
    EXPECT_EQ(lines[0].pieces[1].run, &runs[1]);
    EXPECT_FLOAT_EQ(lines[0].pieces[1].x, 40);
    EXPECT_FLOAT_EQ(lines[0].width, 70);
}

TEST(TextLayoutTest, AMultibyteCharacterIsNeverCutInHalf) {
    const std::vector<TextRun> runs{{"\xC3\xA9\xC3\xA9\xC3\xA9", Color::White(), false, false}};
    // Each character is two bytes, 20 pixels here. A limit of 30 has room for three bytes, so
    // cutting by width alone would split the second character.
    for (const TextLine& line : TextLayout::Lines(runs, 30, Measure))
        for (const TextPiece& piece : line.pieces)
            EXPECT_EQ(piece.text.size() % 2, 0u) << piece.text;
}

}  // namespace
