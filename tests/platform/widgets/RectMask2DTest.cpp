/*
 * Checks what a rectangular mask does to drawing and to pointer input. The drawing cases build
 * masks and images, then look up an image's entry in the draw list: it is missing when the image
 * is hidden, and otherwise carries the clip rectangle. The input case taps a button on both sides
 * of a mask's edge, and the last test covers the rectangle arithmetic by itself. Places below a
 * mask count from its lower-left corner, so the comments and sums convert them to screen pixels.
 */
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/UiClipping.h"
#include "tests/platform/widgets/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using platform::test::Counter;
using platform::test::UiFixture;

// Centre of the 720 x 1280 screen. A 200 x 200 mask placed here covers 260..460 x 540..740.
constexpr Vector2 MIDDLE{360, 640};

class RectMask2DTest : public UiFixture {
protected:
    void SetUp() override { canvas = MakeCanvas("Canvas"); }

    /// A mask of that size centred there, under `parent` (the canvas by default).
    RectMask2D* Mask(const std::string& name, Vector2 center, Vector2 size,
                     Transform* parent = nullptr) {
        // Place takes a reference, so a null parent is replaced by the canvas before the call.
        RectTransform* rect = Place(name, parent ? *parent : canvas->transform(), center, size);
        return rect->gameObject().AddComponent<RectMask2D>();
    }
    /// The item drawing that graphic, or null when it is not in the list.
    const UiDrawItem* ItemOf(const Graphic* graphic) {
        // Refreshing first brings earlier changes of the tree into the list. The pointer returned
        // leads into that list, so read it before calling this again.
        ui.Refresh();
        for (const UiCanvasBatch& batch : ui.drawList().batches)
            for (const UiDrawItem& item : batch.items)
                if (item.graphic == graphic) return &item;
        return nullptr;
    }
    /// Places under a mask are relative to its lower-left corner (anchors at 0, 0).
    Image* ImageIn(RectMask2D* mask, Vector2 center, Vector2 size) {
        return MakeImage("Image", mask->transform(), center, size);
    }

    Canvas* canvas = nullptr;
};

TEST_F(RectMask2DTest, GraphicsBelowAreClippedAndThoseEntirelyOutsideAreLeftOut) {
    RectMask2D* mask = Mask("Mask", MIDDLE, {200, 200});
    Image* own = mask->gameObject().AddComponent<Image>();
    Image* inside = ImageIn(mask, {100, 100}, {50, 50});
    Image* across = ImageIn(mask, {200, 100}, {100, 50});  // half beyond the right edge
    Image* outside = ImageIn(mask, {100, 400}, {50, 50});
    // Covers y 200..250 above a mask that ends at 200: a shared edge without any common area
    // counts as outside.
    Image* edgeOnly = ImageIn(mask, {100, 225}, {50, 50});  // touches the top edge from above
    // Its parent is inside the mask, but the parent's corner is at (75, 75), which puts this one
    // at y 375, well above the mask's top at 200.
    Image* grandchild = MakeImage("Deep", inside->transform(), {0, 300}, {10, 10});
    Image* beside = MakeImage("Beside", canvas->transform(), {100, 100}, {50, 50});

    const Rect maskRect{260, 540, 200, 200};
    for (const Graphic* g :
         {static_cast<const Graphic*>(inside), static_cast<const Graphic*>(across)}) {
        const UiDrawItem* item = ItemOf(g);
        // ASSERT, because the item is dereferenced next.
        ASSERT_NE(item, nullptr) << g->gameObject().name;
        EXPECT_TRUE(item->clipped);
        EXPECT_EQ(item->clip, maskRect);
    }
    EXPECT_EQ(ItemOf(outside), nullptr);
    EXPECT_EQ(ItemOf(edgeOnly), nullptr);
    EXPECT_EQ(ItemOf(grandchild), nullptr) << "a mask clips its whole subtree";
    ASSERT_NE(ItemOf(own), nullptr);
    EXPECT_FALSE(ItemOf(own)->clipped) << "the mask's own graphic is not clipped by it";
    ASSERT_NE(ItemOf(beside), nullptr);
    EXPECT_FALSE(ItemOf(beside)->clipped);
}

TEST_F(RectMask2DTest, NestedMasksIntersectAndDisjointOnesHideEverything) {
    RectMask2D* outer = Mask("Outer", MIDDLE, {200, 200});
    RectMask2D* inner = Mask("Inner", {200, 200}, {200, 200}, &outer->transform());
    // Covers 360..460 x 640..740 on the screen, exactly the part the two masks share.
    Image* image = ImageIn(inner, {50, 50}, {100, 100});
    const UiDrawItem* item = ItemOf(image);
    ASSERT_NE(item, nullptr);
    // Outer covers 260..460 x 540..740; inner 360..560 x 640..840.
    EXPECT_EQ(item->clip, (Rect{360, 640, 100, 100}));

    // The inner mask now covers 560..760 x 840..1040, clear of the outer one. The image moves
    // along and is still inside the inner mask, so it is the empty intersection that hides it.
    inner->GetComponent<RectTransform>()->anchoredPosition = {400, 400};
    EXPECT_EQ(ItemOf(image), nullptr);
}

TEST_F(RectMask2DTest, ADisabledMaskOrANestedCanvasThatSortsItselfIsNotClipped) {
    RectMask2D* mask = Mask("Mask", MIDDLE, {200, 200});
    // Lies above the mask, so it can appear in the draw list only when the mask does not apply to
    // it.
    Image* image = ImageIn(mask, {100, 400}, {50, 50});
    EXPECT_EQ(ItemOf(image), nullptr);

    mask->SetEnabled(false);
    ASSERT_NE(ItemOf(image), nullptr);
    EXPECT_FALSE(ItemOf(image)->clipped);

    // The mask is switched on again so that the canvas added next is the only thing that can free
    // the image from it.
    mask->SetEnabled(true);
    Canvas* own = image->gameObject().AddComponent<Canvas>();
    own->overrideSorting = true;
    ASSERT_NE(ItemOf(image), nullptr);
    EXPECT_FALSE(ItemOf(image)->clipped);
}

TEST_F(RectMask2DTest, ThePointerDoesNotHitAWidgetWhereItIsClippedAway) {
    Counter below, inList;
    // Covers y 470..570. It also lies below the row at 560, so the final count of 1 shows that the
    // first tap did not reach it.
    Button* under = MakeButton("Under", canvas->transform(), {360, 520}, {400, 100});
    under->onClick.Subscribe([&below] { below(); });
    RectMask2D* mask = Mask("Mask", MIDDLE, {200, 200});
    // The button reaches 100 units below the mask's lower edge (540), over `under`.
    Button* row = MakeButton("Row", mask->transform(), {100, 0}, {200, 200});
    row->onClick.Subscribe([&inList] { inList(); });

    ui.input().Tap({360, 560});  // the visible half
    EXPECT_EQ(inList.count, 1);
    ui.input().Tap({360, 520});  // the clipped half: what lies below gets it
    EXPECT_EQ(inList.count, 1);
    EXPECT_EQ(below.count, 1);
}

TEST(UiClippingTest, IntersectAndOverlapTreatTouchingEdgesAsApart) {
    struct Case {
        // `common` is what Intersect must give. Rectangles that are apart yield a zero size, not a
        // negative one: in the last case the width is 0, not 10 - 20. The corner is then the
        // larger of the two lower-left corners.
        Rect a, b, common;
        bool overlaps;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, true},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, {2, 2, 3, 3}, true},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}, false},
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiClipping::Intersect(c.a, c.b), c.common);
        EXPECT_EQ(UiClipping::Overlaps(c.a, c.b), c.overlaps);
    }
}

}  // namespace
