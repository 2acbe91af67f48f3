/*
 * Checks how rich text is split into runs of one colour and weight, first in the parser and then
 * through a label. The table gives a markup string and the runs it must yield; tags that are
 * unknown, broken or unpaired must come out as ordinary text. The label test then shows that a
 * label passes its own colour and weight to the parser as the starting style, and that the runs
 * follow changes to its fields.
 */
#include "platform/widgets/Text.h"
#include "platform/widgets/TextMarkup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

// The style around the tags. It differs from each colour used in the tags, so a run that wrongly
// keeps or loses its colour shows up.
constexpr Color BASE{0.2f, 0.2f, 0.2f, 1};
constexpr Color RED{1, 0, 0, 1};
// The name "green" means half-bright 128/255 as in HTML; full green is called "lime".
constexpr Color HTML_GREEN{0, 128.0f / 255, 0, 1};
constexpr Color LIME{0, 1, 0, 1};
// Alpha comes from the last two hex digits: 80 is 128, hence 128/255.
constexpr Color HALF_BLUE{0, 0, 1, 128.0f / 255};

// An expected run. `bold` defaults to false so that most table rows can leave it out.
struct Run {
    std::string text;
    Color color;
    bool bold = false;
};

struct MarkupCase {
    const char* what;
    const char* text;
    std::vector<Run> runs;
};

// Literal tags join the text beside them when the style is the same: "abc</color>" is one run, not
// two. In the crossed case the colour pair closes properly, so "</b>" becomes red text inside it
// and "<b>" stays in the base colour before it.
const MarkupCase MARKUP_CASES[] = {
    {"plain", "Hello", {{"Hello", BASE}}},
    {"empty", "", {}},
    {"hex colour", "a<color=#FF0000>b</color>c", {{"a", BASE}, {"b", RED}, {"c", BASE}}},
    {"hex in lower case", "<color=#ff0000>x</color>", {{"x", RED}}},
    {"hex with alpha", "<color=#0000FF80>x</color>", {{"x", HALF_BLUE}}},
    {"named colour: green is the HTML green", "<color=green>+10</color>", {{"+10", HTML_GREEN}}},
    {"named colour: lime", "<color=lime>x</color>", {{"x", LIME}}},
    {"quoted value", "<color=\"red\">x</color>", {{"x", RED}}},
    {"nested colours: the inner wins",
     "<color=red>a<color=lime>b</color>c</color>",
     {{"a", RED}, {"b", LIME}, {"c", RED}}},
    {"bold inside a colour", "<color=red>a<b>b</b></color>", {{"a", RED}, {"b", RED, true}}},
    {"the timer's markup", "<color=#000000>01:59</color>", {{"01:59", {0, 0, 0, 1}}}},
    {"unclosed tag: shown as written", "<color=red>abc", {{"<color=red>abc", BASE}}},
    {"stray closing tag: shown as written", "abc</color>", {{"abc</color>", BASE}}},
    {"unknown colour name", "<color=reddish>x</color>", {{"<color=reddish>x</color>", BASE}}},
    {"bad hex digits", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", BASE}}},
    {"hex of the wrong length", "<color=#F00>x</color>", {{"<color=#F00>x</color>", BASE}}},
    {"no value", "<color>x</color>", {{"<color>x</color>", BASE}}},
    {"unknown tag", "<size=20>x</size>", {{"<size=20>x</size>", BASE}}},
    {"crossed tags: the pair that closes in order counts, the other is shown",
     "<b><color=red>x</b></color>",
     {{"<b>", BASE}, {"x</b>", RED}}},
    {"a closing tag of another kind is literal, the pair around it holds",
     "<color=red>a</b>b</color>",
     {{"a</b>b", RED}}},
    {"lone angle brackets", "a < b > c", {{"a < b > c", BASE}}},
    {"an unfinished tag at the end", "x<color=red", {{"x<color=red", BASE}}},
    {"a bracket before a tag", "<<b>x</b>", {{"<", BASE}, {"x", BASE, true}}},
    {"multi-byte text keeps its bytes",
     "<color=red>\xe2\x82\xb9"
     "50</color>",
     {{"\xe2\x82\xb9"
       "50",
       RED}}},
};

TEST(TextMarkupTest, MarkupParsesIntoColouredRunsAndMalformedMarkupStaysLiteral) {
    for (const MarkupCase& c : MARKUP_CASES) {
        const std::vector<TextRun> runs = TextMarkup::Parse(c.text, {BASE, false, false});
        // ASSERT, because the loop indexes both lists with the same i. It also catches text of one
        // style that was split needlessly.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.what;
        for (size_t i = 0; i < runs.size(); ++i) {
            // Compares bytes, so the three-byte character in the last case must come through
            // whole.
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.what;
            EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-6f) << c.what;
            EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-6f) << c.what;
            EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-6f) << c.what;
            EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-6f) << c.what;
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.what;
        }
    }
}

TEST(TextMarkupTest, ALabelUsesItsColourAndStyleAndShowsMarkupOnlyWithoutRichText) {
    // The label stands alone, without a game object or canvas: splitting text into runs needs
    // neither.
    Text label;
    label.color = RED;
    label.fontStyle = FontStyle::Bold;
    // The text is set through the field here and through SetText below; the runs must be right
    // either way.
    label.text = "-5 <color=#00FF00>won</color>";
    ASSERT_EQ(label.Runs().size(), 2u);
    EXPECT_EQ(label.Runs()[0].color, RED);
    EXPECT_TRUE(label.Runs()[0].bold);
    // The tag's colour replaces the label's red inside the pair only; the run before it keeps the
    // red.
    EXPECT_EQ(label.Runs()[1].color, LIME);
    EXPECT_EQ(label.PlainText(), "-5 won");
    // With rich text off, the same string is shown with its tags, although it was parsed into runs
    // just before.
    label.richText = false;
    EXPECT_EQ(label.PlainText(), "-5 <color=#00FF00>won</color>");
    label.SetText("next");  // the runs follow every change
    EXPECT_EQ(label.PlainText(), "next");
}

}  // namespace
