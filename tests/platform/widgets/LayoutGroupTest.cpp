/*
 * Checks the rectangles that layout groups give to the children of a list. Each case puts a group
 * on the list made in SetUp, adds rows below it and compares what BoundsOf reports with sums
 * worked out by hand. Screen y grows upward, so rows further down have smaller y, and an expected
 * y reads as top edge minus offset minus height. Rows are created with sizes the group may
 * overrule, so the result shows whether the row or the group decided.
 */
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/HorizontalLayoutGroup.h"
#include "platform/widgets/LayoutElement.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/VerticalLayoutGroup.h"
#include "tests/platform/widgets/UiFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;
using platform::test::UiFixture;

// Allows 1e-3 for float rounding. EXPECT rather than ASSERT reports each wrong side of the
// rectangle in one run, labelled with `what`.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

class LayoutGroupTest : public UiFixture {
protected:
    void SetUp() override {
        Canvas* canvas = MakeCanvas("Canvas");
        // A list 400 wide whose top edge is at y = 1000, x from 100 to 500.
        list = Place("List", canvas->transform(), {100, 1000}, {400, 300});
        // Place left the pivot in the centre. Moving it to the top left makes (100, 1000) the
        // upper-left corner, and it lets a change of height move the lower edge only.
        list->pivot = {0, 1};
    }
    // The width of 50 survives only where the group does not control widths; otherwise the row is
    // stretched to the list's inner width.
    RectTransform* Row(const std::string& name, float height) {
        RectTransform* row = Place(name, list->transform(), {0, 0}, {50, height});
        row->gameObject().AddComponent<Image>();
        return row;
    }

    RectTransform* list = nullptr;
};

TEST_F(LayoutGroupTest, AVerticalListStacksRowsFromTheTopWithPaddingAndSpacing) {
    auto* group = list->gameObject().AddComponent<VerticalLayoutGroup>();
    // Left 10, right 20 and top 5: rows start at x 100 + 10 and the first one's top is at 1000 -
    // 5.
    group->padding = {10, 20, 5, 0};
    group->spacing = 4;
    RectTransform* a = Row("A", 30);
    RectTransform* b = Row("B", 50);
    // A preferred height beats the 50 the row was placed with. B then starts 5 + 30 + 4 = 39 below
    // the top, and C starts 39 + 60 + 4 = 103 below it.
    b->gameObject().AddComponent<LayoutElement>()->preferredHeight = 60;
    RectTransform* c = Row("C", 20);
    // Width: the inner width (400 - 10 - 20); heights: own, preferred, own.
    ExpectRect(BoundsOf(a->gameObject()), {110, 1000 - 5 - 30, 370, 30}, "A");
    ExpectRect(BoundsOf(b->gameObject()), {110, 1000 - 39 - 60, 370, 60}, "B");
    ExpectRect(BoundsOf(c->gameObject()), {110, 1000 - 103 - 20, 370, 20}, "C");
}

TEST_F(LayoutGroupTest, InactiveAndIgnoredRowsTakeNoPlace) {
    list->gameObject().AddComponent<VerticalLayoutGroup>();
    RectTransform* a = Row("A", 30);
    // Both rows left out are 500 high, so counting either one, or leaving a gap for it, would push
    // B far from its place right under A.
    Row("Hidden", 500)->gameObject().SetActive(false);
    RectTransform* free = Row("Free", 500);
    free->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    free->anchoredPosition = {7, 7};
    RectTransform* b = Row("B", 30);
    ExpectRect(BoundsOf(a->gameObject()), {100, 970, 400, 30}, "A");
    ExpectRect(BoundsOf(b->gameObject()), {100, 940, 400, 30}, "B");
    EXPECT_EQ(free->anchoredPosition, (Vector2{7, 7}));  // left where it was
}

TEST_F(LayoutGroupTest, AFitterGrowsTheListWithItsRows) {
    auto* group = list->gameObject().AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 10, 10};
    group->spacing = 5;
    // Only the vertical axis is fitted, so the width stays at the 400 given in SetUp.
    list->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i)
        Row("Row" + std::to_string(i), 40);
    // 10 + 4 * 40 + 3 * 5 + 10, growing down from the top edge (pivot at the top).
    ExpectRect(BoundsOf(list->gameObject()), {100, 1000 - 195, 400, 195}, "list");
    // A row added after the list was already measured must count too: 40 for the row and 5 for one
    // more gap, 195 + 45 = 240.
    Row("Row4", 40);
    ExpectRect(BoundsOf(list->gameObject()), {100, 1000 - 240, 400, 240}, "one row more");
}

TEST_F(LayoutGroupTest, NestedGroupsGiveTheirPreferredSizeToTheirParent) {
    list->gameObject().AddComponent<VerticalLayoutGroup>();
    // Placed 10 high, but the horizontal group on it reports 70, the height of its tallest child,
    // and the outer group uses that.
    RectTransform* row = Row("Row", 10);
    auto* inner = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    // The children keep their own heights of 40 and 70. The icon is centred at 930 + (70 - 40) / 2
    // = 945, and the label starts at x 100 + 40 + 10 = 150.
    inner->childControlHeight = false;
    inner->childAlignment = TextAnchor::MiddleLeft;
    inner->spacing = 10;
    RectTransform* icon = Place("Icon", row->transform(), {0, 0}, {40, 40});
    RectTransform* label = Place("Label", row->transform(), {0, 0}, {100, 70});
    // The row is as high as its tallest child; across, the icon is centred in it.
    ExpectRect(BoundsOf(row->gameObject()), {100, 930, 400, 70}, "row");
    ExpectRect(BoundsOf(icon->gameObject()), {100, 945, 40, 40}, "icon");
    ExpectRect(BoundsOf(label->gameObject()), {150, 930, 100, 70}, "label");
}

TEST_F(LayoutGroupTest, ALabelRowIsAsTallAsItsLinesAtTheWidthItGets) {
    list->gameObject().AddComponent<VerticalLayoutGroup>();
    auto label = [&](const std::string& name, const std::string& words) {
        RectTransform* rect = Place(name, list->transform(), {0, 0}, {50, 10});
        auto* text = rect->gameObject().AddComponent<Text>();
        text->fontSize = 20;
        text->SetText(words);
        return rect;
    };
    RectTransform* one = label("One", "Short");
    // No spaces, so the text can only wrap by breaking inside the word.
    RectTransform* many = label("Many", std::string(200, 'x'));
    RectTransform* two = label("Two", "First\nSecond");
    // The height of a one-line label serves as the unit, which keeps the checks free of any fixed
    // line height.
    const float line = BoundsOf(one->gameObject()).height;
    EXPECT_GT(line, 10) << "not the height it was placed with";
    EXPECT_NEAR(BoundsOf(two->gameObject()).height, 2 * line, 1e-3) << "a line a paragraph";
    EXPECT_GT(BoundsOf(many->gameObject()).height, 4 * line) << "long text wraps at 400";

    // The renderer's measure replaces the estimate while it is installed.
    Text::SetHeightMeasure([](const Text&, float width) { return width / 10; });
    ui.Refresh();
    EXPECT_NEAR(BoundsOf(many->gameObject()).height, 40, 1e-3);
    // The measure belongs to the class, not to a label, so it would stay in force for later tests.
    // The checks above are EXPECTs, which do not return early, so this line is reached even when
    // one fails.
    Text::SetHeightMeasure({});
}

// The list spans x 100..500 and y 700..1000. Two rows of 100 form a block of 200 that rests on the
// lower edge, so B is at 700 and A at 800. With their own width of 50 they end at the right edge,
// at x 500 - 50 = 450.
TEST_F(LayoutGroupTest, ChildAlignmentPlacesTheBlockInsideTheGroup) {
    auto* group = list->gameObject().AddComponent<VerticalLayoutGroup>();
    group->childAlignment = TextAnchor::LowerRight;
    group->childControlWidth = false;
    RectTransform* a = Row("A", 100);
    RectTransform* b = Row("B", 100);
    ExpectRect(BoundsOf(a->gameObject()), {450, 800, 50, 100}, "A");
    ExpectRect(BoundsOf(b->gameObject()), {450, 700, 50, 100}, "B");
}

}  // namespace
