/*
 * Checks which object a pointer position reaches and which button then gets the click. Between
 * canvases the sorting order decides, then the hierarchy; inside a canvas the graphic drawn last
 * wins. Disabled or inactive objects, groups that do not block raycasts and raycast filters take
 * candidates out, and the pointer falls through to what lies below. Most tests stack two button
 * layers over the same point, tap it and compare the click counters, while the others ask for the
 * hit object directly.
 */
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiRaycastFilter.h"
#include "tests/platform/widgets/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using platform::test::Counter;
using platform::test::UiFixture;

constexpr Vector2 MIDDLE{360, 640};

/// Refuses the pointer left of its own x.
class RefuseLeftOf : public Component, public UiRaycastFilter {
public:
    float x = 0;
    // A point exactly on x is accepted.
    bool IsRaycastLocationValid(Vector2 p) const override { return p.x >= x; }
};

class HitTestingTest : public UiFixture {
protected:
    /// A canvas holding one button over the middle of the screen, its clicks counted.
    Button* Layer(const std::string& name, int order, Counter& clicks) {
        // The subscription below keeps a reference to the counter, so the counter must live as
        // long as the button can be clicked.
        Canvas* canvas = MakeCanvas(name, order);
        Button* button = MakeButton("Button", canvas->transform(), MIDDLE);
        button->onClick.Subscribe([&clicks] { clicks(); });
        return button;
    }
    // Gives the object directly under the point, or null when nothing is hit. This may be a label
    // and not the button that would handle a click there.
    GameObject* HitAt(Vector2 p) {
        auto hit = ui.HitAt(p);
        return hit ? hit->object : nullptr;
    }

    Counter low, high;
};

TEST_F(HitTestingTest, TheHigherSortingOrderWinsWhereverItIsInTheHierarchy) {
    // High is created first, so going by hierarchy alone Low would be on top. Its order of 5
    // against 0 has to outweigh that.
    Layer("High", 5, high);
    Layer("Low", 0, low);
    ui.input().Tap(MIDDLE);
    EXPECT_EQ(high.count, 1);
    EXPECT_EQ(low.count, 0);
}

TEST_F(HitTestingTest, EqualOrdersFallBackToHierarchyOrderTheLaterOnTop) {
    Layer("First", 2, low);
    Layer("Second", 2, high);
    ui.input().Tap(MIDDLE);
    EXPECT_EQ(high.count, 1);
    EXPECT_EQ(low.count, 0);
}

TEST_F(HitTestingTest, ADisabledCanvasTakesNoPointerAndHidesItsNestedCanvases) {
    Layer("Low", 0, low);
    Button* top = Layer("High", 5, high);
    // The nested canvas sits on the button itself and stays enabled, so the button can only
    // disappear because of the disabled canvas above it.
    Canvas* nested = top->gameObject().AddComponent<Canvas>();
    top->transform().parent()->gameObject().GetComponent<Canvas>()->SetEnabled(false);
    ui.input().Tap(MIDDLE);
    EXPECT_EQ(low.count, 1);
    EXPECT_EQ(high.count, 0);
    // Enabled again, but the nested canvas of the button is off: only the button is hidden.
    top->transform().parent()->gameObject().GetComponent<Canvas>()->SetEnabled(true);
    nested->SetEnabled(false);
    ui.input().Tap(MIDDLE);
    // The counters add up over the test: one tap from the first half and one from this.
    EXPECT_EQ(low.count, 2);
    EXPECT_EQ(high.count, 0);
}

TEST_F(HitTestingTest, InsideACanvasTheLastDrawnWinsAndAChildIsDrawnOverItsParent) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* back = MakeImage("Back", canvas->transform(), MIDDLE, {300, 300});
    Image* front = MakeImage("Front", canvas->transform(), MIDDLE, {100, 100});
    EXPECT_EQ(HitAt(MIDDLE), &front->gameObject());
    // Front reaches 50 to each side of the middle and Back 150, so a point 120 to the right is on
    // Back alone.
    EXPECT_EQ(HitAt(MIDDLE + Vector2{120, 0}), &back->gameObject());
    // The first sibling is drawn first, which puts Front underneath Back although nothing else
    // about it changed.
    front->transform().SetAsFirstSibling();
    EXPECT_EQ(HitAt(MIDDLE), &back->gameObject());
    // The position {150, 150} is the middle of the 300 by 300 parent, so Inner lies under the same
    // point. As a child it is drawn over Back.
    Image* inner = MakeImage("Inner", back->transform(), {150, 150}, {10, 10});
    EXPECT_EQ(HitAt(MIDDLE), &inner->gameObject());
}

TEST_F(HitTestingTest, AGroupThatDoesNotBlockRaycastsLetsThePointerThrough) {
    Layer("Low", 0, low);
    Button* top = Layer("High", 5, high);
    auto* group = top->gameObject().AddComponent<CanvasGroup>();
    // The button is still drawn and enabled, but it is no longer a candidate for the pointer, so
    // the tap lands on the layer below.
    group->blocksRaycasts = false;
    ui.input().Tap(MIDDLE);
    EXPECT_EQ(low.count, 1);
    EXPECT_EQ(high.count, 0);
}

TEST_F(HitTestingTest, ANonInteractableGroupStillStopsThePointer) {
    Layer("Low", 0, low);
    Button* top = Layer("High", 5, high);
    auto* group = top->transform().parent()->gameObject().AddComponent<CanvasGroup>();
    // This differs from blocksRaycasts: the pointer is still taken here, so the tap is used up and
    // does not reach Low.
    group->interactable = false;
    ui.input().Tap(MIDDLE);
    EXPECT_EQ(low.count, 0);   // the pointer stops at the top button...
    EXPECT_EQ(high.count, 0);  // ...which does not respond
    EXPECT_FALSE(top->IsInteractable());
    group->SetEnabled(false);  // a disabled group has no say
    EXPECT_TRUE(top->IsInteractable());
}

TEST_F(HitTestingTest, AlphaPlaysNoPartInHitTesting) {
    Layer("Low", 0, low);
    Button* top = Layer("High", 5, high);
    // A fully transparent button still takes the tap. Letting the pointer through is the job of
    // blocksRaycasts.
    top->gameObject().AddComponent<CanvasGroup>()->alpha = 0;
    ui.input().Tap(MIDDLE);
    EXPECT_EQ(high.count, 1);
    EXPECT_EQ(low.count, 0);
}

TEST_F(HitTestingTest, AGroupIgnoringItsParentsTakesThePointerUnderAGroupThatLetsItThrough) {
    Layer("Low", 0, low);
    Button* top = Layer("High", 5, high);
    top->transform().parent()->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    auto* own = top->gameObject().AddComponent<CanvasGroup>();
    // The button's own group leaves blocksRaycasts at its default and cuts off the group on the
    // canvas, so the setting there no longer reaches the button.
    own->ignoreParentGroups = true;
    ui.input().Tap(MIDDLE);
    EXPECT_EQ(high.count, 1);
    EXPECT_EQ(low.count, 0);
}

TEST_F(HitTestingTest, OnlyDrawnRaycastTargetsAreHit) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* back = MakeImage("Back", canvas->transform(), MIDDLE, {300, 300});
    Image* front = MakeImage("Front", canvas->transform(), MIDDLE, {100, 100});
    // Each switch on Front is put back before the next one is tried, so each check shows the
    // effect of a single cause.
    front->raycastTarget = false;
    EXPECT_EQ(HitAt(MIDDLE), &back->gameObject());
    front->raycastTarget = true;
    front->SetEnabled(false);
    EXPECT_EQ(HitAt(MIDDLE), &back->gameObject());
    front->SetEnabled(true);
    front->gameObject().SetActive(false);
    EXPECT_EQ(HitAt(MIDDLE), &back->gameObject());
    // Back hangs directly under the canvas, so this turns off the whole canvas and leaves nothing
    // to hit.
    back->transform().parent()->gameObject().SetActive(false);
    EXPECT_EQ(HitAt(MIDDLE), nullptr);
}

TEST_F(HitTestingTest, ARaycastFilterOnTheObjectOrAboveDecides) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* back = MakeImage("Back", canvas->transform(), MIDDLE, {300, 300});
    Image* front = MakeImage("Front", canvas->transform(), MIDDLE, {200, 200});
    // Front spans x from 260 to 460 and Back from 210 to 510, so both cover 280 and 400. A limit
    // of 300 on the canvas refuses the first point for both images and accepts the second.
    canvas->gameObject().AddComponent<RefuseLeftOf>()->x = 300;
    EXPECT_EQ(HitAt({280, 640}), nullptr);  // both refused by the filter on the canvas
    EXPECT_EQ(HitAt({400, 640}), &front->gameObject());
    // This filter applies to Front alone. At x = 400 it refuses, since 400 < 420, while Back
    // answers just to the limit of 300 and takes the hit.
    front->gameObject().AddComponent<RefuseLeftOf>()->x = 420;
    EXPECT_EQ(HitAt({400, 640}), &back->gameObject());
}

TEST_F(HitTestingTest, AClickAtAButtonsCentreClicksItAndNotItsNeighbour) {
    Canvas* canvas = MakeCanvas("Canvas");
    Counter left, right;
    // Side by side, sharing the edge x = 360.
    Button* a = MakeButton("Left", canvas->transform(), {260, 640});
    Button* b = MakeButton("Right", canvas->transform(), {460, 640});
    a->onClick.Subscribe([&] { left(); });
    b->onClick.Subscribe([&] { right(); });
    ASSERT_TRUE(driver.Click("Canvas/Left").Ok());
    EXPECT_EQ(left.count, 1);
    EXPECT_EQ(right.count, 0);
    ui.input().Tap({360, 640});  // the shared edge belongs to one of them only
    // One click came from the driver and one from the tap on the edge. A sum of 3 would mean that
    // both buttons answered the edge, and 1 that neither did. Which of them gets it is left open.
    EXPECT_EQ(left.count + right.count, 2);
}

TEST_F(HitTestingTest, DownOnOneButtonAndUpOnAnotherClicksNeither) {
    Canvas* canvas = MakeCanvas("Canvas");
    Counter left, right;
    Button* a = MakeButton("Left", canvas->transform(), {200, 640});
    Button* b = MakeButton("Right", canvas->transform(), {500, 640});
    a->onClick.Subscribe([&] { left(); });
    b->onClick.Subscribe([&] { right(); });
    ui.input().PointerDown({200, 640});
    EXPECT_TRUE(a->IsPressed());
    // The press stays with the button that took the down. A click needs the down and the up on the
    // same button, so moving to the other one cancels it without starting a new press there.
    ui.input().PointerMove({500, 640});
    ui.input().PointerUp({500, 640});
    EXPECT_FALSE(a->IsPressed());  // the up went to the pressed button
    EXPECT_EQ(left.count, 0);
    EXPECT_EQ(right.count, 0);
}

TEST_F(HitTestingTest, APointerOnALabelReachesTheButtonAroundIt) {
    Canvas* canvas = MakeCanvas("Canvas");
    Counter cardClicks, clicks;
    Button* card = MakeButton("Card", canvas->transform(), MIDDLE, {400, 400});
    card->onClick.Subscribe([&] { cardClicks(); });
    // {200, 200} is the middle of the 400 by 400 card, so card, button and label all lie under the
    // same point.
    Button* button = MakeButton("Button", card->transform(), {200, 200});
    button->onClick.Subscribe([&] { clicks(); });
    GameObject* label = GameObject::Create("Label", &button->transform());
    label->AddComponent<Text>()->text = "OK";  // covers the button, a raycast target
    EXPECT_EQ(HitAt(MIDDLE), label);
    // The label is hit but handles no clicks, so the tap climbs to the nearest ancestor that does.
    // It stops there, which is why the card counts nothing.
    ui.input().Tap(MIDDLE);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(cardClicks.count, 0);
    // A disabled button component is no handler: the next one up gets the click.
    button->SetEnabled(false);
    ui.input().Tap(MIDDLE);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(cardClicks.count, 1);
}

}  // namespace
