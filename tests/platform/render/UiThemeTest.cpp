/*
 * Feeds JSON to a UI theme and checks the looks that come out: colours resolved through the
 * palette, defaults filled in, font paths built, and bad input refused without losing the earlier
 * looks. Two tests parse inline text; the last loads the theme from the content folder and looks
 * for the styles and font files it needs.
 */
#include "platform/render/UiTheme.h"

#include "platform/engine/DataFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(UiThemeTest, StylesReadPaletteNamesHexColoursAndTheDefaultRadius) {
    UiTheme theme;
    std::string error;
    ASSERT_TRUE(theme.Parse(R"({
        // comments are allowed, as in every content file
        "palette": {"brand": "#FF8000", "brandSoft": "brand"},
        "background": "#102030",
        "cornerRadius": 12,
        "fonts": {"bold": "fonts/Bold.ttf", "abs": "/usr/x.ttf"},
        "styles": {"button": {"color": "brandSoft", "pressedColor": "#00000080", "fontSize": 30},
                   "square": {"color": "brand", "cornerRadius": 0}}
    })",
                            error))
        << error;
    const UiLook* button = theme.Find("button");
    ASSERT_NE(button, nullptr);
    // The name is followed twice, brandSoft to brand to #FF8000, where 0x80 gives 128 / 255. The
    // pressed colour has eight digits, and its last pair is the alpha.
    EXPECT_EQ(*button->color, (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_FLOAT_EQ(button->pressedColor->a, 128 / 255.0f);
    // The button sets no radius and takes the theme's 12; the square's explicit 0 is kept and not
    // treated as unset.
    EXPECT_FLOAT_EQ(button->cornerRadius, 12);
    EXPECT_EQ(button->fontSize, 30);
    EXPECT_FLOAT_EQ(theme.Find("square")->cornerRadius, 0);
    EXPECT_EQ(theme.Find("missing"), nullptr);
    EXPECT_EQ(theme.Find(""), nullptr);
    EXPECT_EQ(theme.background(), (Color{0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1}));
    // A relative font path is joined to the content root, while an absolute one stays as written.
    EXPECT_EQ(theme.FontFile("bold"), DataFolder::ContentRoot() / "fonts/Bold.ttf");
    EXPECT_EQ(theme.FontFile("abs"), std::filesystem::path("/usr/x.ttf"));
}

TEST(UiThemeTest, ABadThemeIsRefusedAndTheOldLooksStay) {
    UiTheme theme;
    std::string error;
    ASSERT_TRUE(theme.Parse(R"({"styles": {"panel": {"color": "#FFFFFF"}}})", error));
    // In turn: an unknown colour name, a number as a palette colour, a style that is no object, a
    // root that is an array, and cut-off JSON. The rounds share one theme, so "panel" has to
    // survive them all.
    for (const char* bad :
         {R"({"styles": {"panel": {"color": "nope"}}})", R"({"palette": {"x": 3}})",
          R"({"styles": {"panel": 1}})", "[1]", "{"}) {
        EXPECT_FALSE(theme.Parse(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_NE(theme.Find("panel"), nullptr) << bad;
    }
}

TEST(UiThemeTest, TheShippedThemeHasTheLooksTheLayoutsName) {
    UiTheme theme;
    ASSERT_TRUE(theme.Load(DataFolder::ContentRoot() / "ui" / "theme.json"));
    for (const char* style : {"screenBackground", "overlay", "panel", "primaryButton",
                              "secondaryButton", "title", "buttonLabel", "body", "heading"})
        EXPECT_NE(theme.Find(style), nullptr) << style;
    EXPECT_TRUE(std::filesystem::exists(theme.FontFile("regular")));
    EXPECT_TRUE(std::filesystem::exists(theme.FontFile("bold")));
}

}  // namespace
