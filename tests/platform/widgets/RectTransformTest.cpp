/*
 * Checks how rectangles are worked out from anchors, pivots, sizes, scale and rotation, and how a
 * canvas scales its reference size to the screen. Two tables drive the broad cases, while the
 * other tests follow one box, one plain object or one nested canvas through a few steps. Widgets
 * are described in canvas units relative to their parent, but BoundsOf answers in screen pixels.
 * The two agree on the 720 x 1280 screen, and the scaling tests resize the screen to tell them
 * apart.
 */
#include "tests/platform/widgets/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace platform;
using platform::test::UiFixture;

// The tolerance absorbs rounding from scale and rotation; `what` names the table row or step that
// failed.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

class RectTransformTest : public UiFixture {};

// The size is the span between the anchors plus sizeDelta. The pivot lands at the same fraction of
// that span, moved by anchoredPosition. For the strip pinned to the top, the width is 400 + 0, the
// height 0 + 40 and the pivot is at y 500 - 5, so the strip starts at 495 - 40 = 455.
struct PlacementCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  ///< screen pixels inside a 400x200 parent whose lower-left is (100, 300)
};

// The parent: 400 x 200 at (100, 300) on the 720 x 1280 screen.
const PlacementCase PLACEMENT_CASES[] = {
    {"centred, pivot centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     {250, 375, 100, 50}},
    {"centred, moved",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {20, -10},
     {100, 50},
     {270, 365, 100, 50}},
    {"lower-left anchor, pivot lower-left",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {100, 50},
     {110, 320, 100, 50}},
    {"upper-right anchor, pivot upper-right",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {100, 50},
     {390, 440, 100, 50}},
    {"upper-left anchor, pivot centre",
     {0, 1},
     {0, 1},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     {50, 475, 100, 50}},
    {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 300, 400, 200}},
    {"stretch with margins of 10",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -20},
     {110, 310, 380, 180}},
    {"stretch across, pinned to the top",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, -5},
     {0, 40},
     {100, 455, 400, 40}},
    {"stretch down the left half",
     {0, 0},
     {0.5f, 1},
     {0, 0.5f},
     {0, 0},
     {0, 0},
     {100, 300, 200, 200}},
    {"stretch, pivot lower-left: a smaller size gives way on the far side",
     {0, 0},
     {1, 1},
     {0, 0},
     {5, 5},
     {-100, 0},
     {105, 305, 300, 200}},
};

TEST_F(RectTransformTest, AnchorsPivotsAndStretchPlaceTheRectangleInItsParent) {
    Canvas* canvas = MakeCanvas("Canvas");
    // Place takes a centre: 300 - 200 and 400 - 100 give the lower-left corner (100, 300) that the
    // table counts on.
    RectTransform* parent = Place("Parent", canvas->transform(), {300, 400}, {400, 200});
    for (const PlacementCase& c : PLACEMENT_CASES) {
        // Children of earlier cases stay under the parent. They do not disturb each other, because
        // the parent has no layout group.
        GameObject* child = GameObject::Create(c.what, &parent->transform());
        auto* rect = child->AddComponent<RectTransform>();
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        rect->anchoredPosition = c.anchoredPosition;
        rect->sizeDelta = c.sizeDelta;
        ExpectRect(BoundsOf(*child), c.expected, c.what);
    }
}

TEST_F(RectTransformTest, ScaleAndRotationTurnAboutThePivot) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* box = Place("Box", canvas->transform(), {360, 640}, {200, 100});
    box->pivot = {0, 0};
    // anchoredPosition places the pivot, so after the pivot moved to the corner, this puts the
    // box's lower-left corner at (300, 600).
    box->anchoredPosition = {300, 600};
    box->SetScale({2, 0.5f});
    ExpectRect(BoundsOf(box->gameObject()), {300, 600, 400, 50}, "scaled from the pivot");
    // Back to the plain size, so that the next result comes from the rotation alone.
    box->SetScale({1, 1});
    // The 200 wide side now points up and the 100 high side points left, which gives x 200..300
    // and y 600..800.
    box->SetRotation(90);  // counter-clockwise: the box now extends to the left of the pivot
    EXPECT_NEAR(box->rotation(), 90, 1e-3f);
    ExpectRect(BoundsOf(box->gameObject()), {200, 600, 100, 200}, "turned");
    // A rotated widget is hit inside its turned shape only.
    ui.Refresh();
    // Each point lies in just one of the two shapes: (250, 700) in the turned box, (350, 620) in
    // the box as it was before turning.
    EXPECT_TRUE(box->placement().Contains({250, 700}));
    EXPECT_FALSE(box->placement().Contains({350, 620}));
}

TEST_F(RectTransformTest, APlainObjectCoversItsParentWithItsOwnScale) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel = Place("Panel", canvas->transform(), {360, 640}, {200, 100});
    GameObject* group = GameObject::Create("Group", &panel->transform());
    // The panel covers 260..460 x 590..690. The group takes over that rectangle and shrinks it
    // about its centre to half, 100 x 50.
    group->transform().localScale = {0.5f, 0.5f, 1};
    ExpectRect(BoundsOf(*group), {310, 615, 100, 50}, "plain object");
    RectTransform* inner = Place("Inner", group->transform(), {0, 0}, {20, 20});
    // Anchored to the group's centre, (360, 640). The inherited scale halves its 20 x 20 to 10 x
    // 10.
    inner->anchorMin = inner->anchorMax = {0.5f, 0.5f};
    ExpectRect(BoundsOf(inner->gameObject()), {355, 635, 10, 10}, "below the plain object");
}

// `match` weighs the two ratios of screen to 720 x 1280: 0 takes the width's, 1 the height's.
// Between them the mean is taken of the logarithms: for 1280 x 720 the ratios 16/9 and 9/16 cancel
// to 1 at 0.5, where a plain average would give about 1.17.
struct ScaleCase {
    const char* what;
    int width, height;
    float match;
    float expected;  ///< pixels per unit
};

const ScaleCase SCALE_CASES[] = {
    {"the reference size", 720, 1280, 0, 1},
    {"twice the reference", 1440, 2560, 0.5f, 2},
    {"a wider phone, fit the width", 1080, 1920, 0, 1.5f},
    {"landscape, fit the width", 1280, 720, 0, 1280.0f / 720},
    {"landscape, fit the height", 1280, 720, 1, 720.0f / 1280},
    {"landscape, halfway in log scale", 1280, 720, 0.5f, 1},
};

TEST_F(RectTransformTest, TheScalerFitsTheReferenceResolutionToTheScreen) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* full = Place("Full", canvas->transform(), {0, 0}, {0, 0});
    // With the lower anchor still at (0, 0) and no size of its own, the rectangle now stretches
    // over the whole canvas.
    full->anchorMax = {1, 1};
    for (const ScaleCase& c : SCALE_CASES) {
        ui.screen().SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        ui.Refresh();
        // Guards the access to batches[0] below.
        ASSERT_EQ(ui.drawList().batches.size(), 1u);
        EXPECT_NEAR(ui.drawList().batches[0].scaleFactor, c.expected, 1e-4f) << c.what;
        // The canvas covers the screen whatever the scale.
        ExpectRect(BoundsOf(full->gameObject()),
                   {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, c.what);
    }
}

TEST_F(RectTransformTest, ANestedCanvasIsPlacedLikeAWidgetAndTakesItsRootsScale) {
    ui.screen().SetSize(1440, 2560);  // two pixels per unit
    Canvas* root = MakeCanvas("Root");
    RectTransform* holder = Place("Popup", root->transform(), {360, 640}, {400, 300});
    // The object already sits under a root canvas, so this canvas is a nested one and its
    // rectangle still comes from its RectTransform.
    auto* nested = holder->gameObject().AddComponent<Canvas>();
    nested->scaleMode = CanvasScaleMode::ConstantPixelSize;  // ignored below a root
    // Deliberately far from the root's scale: if it were used, the popup would be 2000 pixels wide
    // instead of 800.
    nested->scaleFactor = 5;
    RectTransform* button = Place("Ok", holder->transform(), {0, 0}, {100, 40});
    // Anchor and pivot both at the middle of the lower edge: centre x is 360 * 2 = 720, so the
    // button starts at 720 - 100 = 620 and shares the popup's lower edge at 980.
    button->anchorMin = button->anchorMax = {0.5f, 0};
    button->pivot = {0.5f, 0};
    ExpectRect(BoundsOf(holder->gameObject()), {320, 980, 800, 600}, "nested canvas");
    ExpectRect(BoundsOf(button->gameObject()), {620, 980, 200, 80}, "inside it");
    EXPECT_FLOAT_EQ(nested->ScaleFactorFor(ui.screen().size()), 2);
}

}  // namespace
