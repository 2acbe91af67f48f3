/*
 * Drives a scrolling list with simulated drags, taps and wheel turns and checks where its content
 * ends up. The fixture builds the list once per test. Input then moves the content, and the tests
 * read its offset, the normalized position, the row bounds or the click counts. Offset and
 * normalized position run in opposite directions: 0 and 1 at the top, 700 and 0 at the bottom.
 * Several checks need a simulation step or a refresh first, because layout, clamping and gliding
 * are settled there.
 */
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Scrollbar.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/VerticalLayoutGroup.h"
#include "tests/platform/widgets/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace platform;
using platform::test::Counter;
using platform::test::UiFixture;

constexpr Vector2 VIEW_CENTER{360, 640};  ///< the view spans x 160..560, y 490..790
constexpr float VIEW_TOP = 790, VIEW_BOTTOM = 490;
constexpr float ROW = 100;  ///< height of a row

/// A 400 x 300 list of ten 100-unit rows (1000 units: 700 hidden), each a button whose clicks
/// are counted, scrolling vertically.
class ScrollRectTest : public UiFixture {
protected:
    // The content hangs from the view's top edge and stretches across its width, so its anchored y
    // is 0 at the top and grows as the list scrolls down. The rows keep their own height and the
    // fitter adds them up: 10 x 100 = 1000. The closing refresh lays this out before a test reads
    // any position.
    void SetUp() override {
        canvas = MakeCanvas("Canvas");
        RectTransform* view = Place("View", canvas->transform(), VIEW_CENTER, {400, 300});
        view->gameObject().AddComponent<Image>()->color = {1, 1, 1, 0};
        view->gameObject().AddComponent<RectMask2D>();
        scroll = view->gameObject().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->scrollSensitivity = 60;
        GameObject* rows = GameObject::Create("Rows", &view->transform());
        content = rows->AddComponent<RectTransform>();
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 0};
        rows->AddComponent<VerticalLayoutGroup>()->childControlHeight = false;
        rows->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        scroll->content = content;
        AddRows(10);
        ui.Refresh();
    }

    void AddRows(int n) {
        for (int i = 0; i < n; ++i) {
            // Numbering carries on from earlier calls, so after the first ten rows the next one is
            // Row10. Entries stay in both vectors when a test destroys a row, which keeps each
            // index matched to its row.
            const size_t index = clicks.size();
            Button* row =
                MakeButton("Row" + std::to_string(index), content->transform(), {}, {400, ROW});
            clicks.push_back(0);
            // The index is captured rather than a reference to the counter, because a later
            // push_back may move the vector's storage.
            row->onClick.Subscribe([this, index] { ++clicks[index]; });
            buttons.push_back(row);
        }
    }
    /// Down, then `steps` moves a frame apart to `to`, then up.
    void Drag(Vector2 from, Vector2 to, int steps = 10) {
        ui.input().PointerDown(from);
        // Counting starts at 1 because the press already covers the starting point, and the last
        // move lands exactly on the target. From y 500 to 900 in 10 steps, the finger moves 40 per
        // frame.
        for (int i = 1; i <= steps; ++i) {
            ui.input().PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / steps));
            sim.Step();
        }
        ui.input().PointerUp(to);
    }
    float Scrolled() const { return content->anchoredPosition.y; }

    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Button*> buttons;
    std::vector<int> clicks;
};

TEST_F(ScrollRectTest, ADragMovesTheContentWithTheFingerOnceItPassesTheThreshold) {
    ui.input().PointerDown({360, 600});
    ui.input().PointerMove({360, 605});
    EXPECT_FALSE(ui.input().IsDragging());
    ui.input().PointerMove({360, 620});  // the drag starts here
    EXPECT_TRUE(ui.input().IsDragging());
    ui.input().PointerMove({360, 720});
    // Travel counts from where the drag began, not from the press: 720 - 620 = 100. Moving back to
    // 670 leaves 50.
    EXPECT_FLOAT_EQ(Scrolled(), 100);
    ui.input().PointerMove({360, 670});
    EXPECT_FLOAT_EQ(Scrolled(), 50);
    ui.input().PointerUp({360, 670});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 50.0f / 700, 1e-4);
}

TEST_F(ScrollRectTest, DraggingIsClampedAtBothEndsSoNoGapOpens) {
    // The finger travels 2500, far more than the 700 that are hidden, so the clamp decides where
    // the list stops.
    Drag({360, 500}, {360, 3000});
    sim.Simulate(2);
    EXPECT_FLOAT_EQ(Scrolled(), 700);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
    EXPECT_FLOAT_EQ(BoundsOf(buttons.back()->gameObject()).y, VIEW_BOTTOM);

    Drag({360, 780}, {360, -3000});
    sim.Simulate(2);
    EXPECT_FLOAT_EQ(Scrolled(), 0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
    const Rect first = BoundsOf(buttons.front()->gameObject());
    // A rectangle's y is its lower edge, so the height is added to get the top of the first row.
    EXPECT_FLOAT_EQ(first.y + first.height, VIEW_TOP);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0) << "the list does not scroll sideways";
}

TEST_F(ScrollRectTest, ATapClicksTheRowButADragStartedOnItScrollsWithoutAClick) {
    ui.input().Tap({360, 640});  // row 1: 590..690
    EXPECT_EQ(clicks[1], 1);

    ui.input().PointerDown({360, 640});
    ui.input().PointerMove({360, 646});  // a trembling finger is still a tap
    ui.input().PointerUp({360, 646});
    EXPECT_EQ(clicks[1], 2);
    EXPECT_FLOAT_EQ(Scrolled(), 0);

    ui.input().PointerDown({360, 640});
    ui.input().PointerMove({360, 660});
    EXPECT_FALSE(buttons[1]->IsPressed()) << "the drag lets the button go";
    ui.input().PointerMove({360, 760});
    // The pointer is lifted after a drag, so the count stays at 2 although the press began on row
    // 1. The list moved by 760 - 660 = 100.
    ui.input().PointerUp({360, 760});
    EXPECT_EQ(clicks[1], 2);
    EXPECT_FLOAT_EQ(Scrolled(), 100);
    // Row 1 now lies at 690..790: a tap there clicks it, not the row that was there before.
    ui.input().Tap({360, 740});
    EXPECT_EQ(clicks[1], 3);
    EXPECT_EQ(clicks[0], 0);
}

TEST_F(ScrollRectTest, ASliderInTheListKeepsItsOwnDrag) {
    RectTransform* rect = Place("Volume", content->transform(), {}, {400, ROW});
    rect->gameObject().AddComponent<Image>();
    auto* slider = rect->gameObject().AddComponent<Slider>();
    // The new row must be laid out at the top before the pointer goes down, hence the refresh that
    // follows.
    rect->transform().SetAsFirstSibling();  // the top row: 690..790
    ui.Refresh();
    ui.input().PointerDown({200, 700});
    ui.input().PointerMove({300, 740});
    ui.input().PointerMove({500, 780});
    ui.input().PointerUp({500, 780});
    EXPECT_FLOAT_EQ(Scrolled(), 0);
    // The slider follows the pointer's x across its own width: (500 - 160) / 400 = 0.85. The
    // pointer also rose by 80, yet the list stayed where it was.
    EXPECT_NEAR(slider->NormalizedValue(), (500.0f - 160) / 400, 1e-4);
}

TEST_F(ScrollRectTest, RowsScrolledOutOfViewAreNeitherDrawnNorTapped) {
    Counter below;
    // A button under the list's lower edge, drawn before it.
    Button* under = MakeButton("Under", canvas->transform(), {360, 440}, {400, 100});
    under->transform().SetAsFirstSibling();
    under->onClick.Subscribe([&below] { below(); });
    ui.Refresh();
    std::vector<const Graphic*> drawn;
    for (const UiDrawItem& item : ui.drawList().batches.front().items)
        drawn.push_back(item.graphic);
    auto isDrawn = [&](size_t row) {
        const Graphic* g = buttons[row]->GetComponent<Image>();
        return std::find(drawn.begin(), drawn.end(), g) != drawn.end();
    };
    EXPECT_TRUE(isDrawn(2));     // 490..590
    EXPECT_FALSE(isDrawn(3));    // 390..490, below the view
    ui.input().Tap({360, 470});  // on row 3, but it is clipped away there
    EXPECT_EQ(below.count, 1);
    EXPECT_EQ(clicks[3], 0);
}

TEST_F(ScrollRectTest, TheWheelScrollsTheListUnderThePointerWithinItsEnds) {
    // One notch moves the list by the sensitivity of 60. The two notches back would reach -60 and
    // stop at 0, and 100 notches would reach 6000 and stop at 700.
    ui.input().Scroll({0, -1}, {360, 640});  // turned toward the player: further down the list
    EXPECT_FLOAT_EQ(Scrolled(), 60);
    ui.input().Scroll({0, 1}, {360, 640});
    ui.input().Scroll({0, 1}, {360, 640});
    EXPECT_FLOAT_EQ(Scrolled(), 0);
    ui.input().Scroll({0, -1}, {60, 60});  // not over the list
    EXPECT_FLOAT_EQ(Scrolled(), 0);
    ui.input().Scroll({0, -100}, {360, 640});
    EXPECT_FLOAT_EQ(Scrolled(), 700);
}

TEST_F(ScrollRectTest, ContentThatShrinksOrGrowsIsClampedBeforeItIsDrawn) {
    scroll->SetVerticalNormalizedPosition(0);
    ui.Refresh();
    ASSERT_FLOAT_EQ(Scrolled(), 700);
    // Starting from the very bottom makes the old offset of 700 too large for the four rows that
    // remain: 400 - 300 leaves only 100 to scroll.
    for (size_t i = 4; i < buttons.size(); ++i)
        GameObject::Destroy(&buttons[i]->gameObject());
    sim.Step();
    // Four rows: 100 hidden, and the last one sits on the lower edge at once.
    EXPECT_FLOAT_EQ(Scrolled(), 100);
    EXPECT_FLOAT_EQ(BoundsOf(buttons[3]->gameObject()).y, VIEW_BOTTOM);

    GameObject::Destroy(&buttons[3]->gameObject());
    GameObject::Destroy(&buttons[2]->gameObject());
    sim.Step();
    EXPECT_FLOAT_EQ(Scrolled(), 0) << "a list shorter than its view stays at the top";

    // Two rows are left, so five more make seven. Growing must not move a list that is at its top.
    AddRows(5);
    sim.Step();
    EXPECT_FLOAT_EQ(Scrolled(), 0);
    EXPECT_FLOAT_EQ(content->rect().height, 7 * ROW);
}

TEST_F(ScrollRectTest, AFlungListGlidesOnSlowsAndStopsAtItsEnd) {
    struct Case {
        bool inertia;
        bool glides;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.inertia ? "inertia" : "no inertia");
        scroll->inertia = c.inertia;
        // Both cases share one list, so it goes back to the top before the second one starts.
        scroll->SetVerticalNormalizedPosition(1);
        sim.Step();
        // The finger covers 400 of the 700 hidden units, which leaves the list room to glide after
        // the release.
        Drag({360, 500}, {360, 900}, 10);
        const float released = Scrolled();
        sim.Step(3);
        EXPECT_EQ(Scrolled() > released, c.glides);
        sim.Simulate(5);
        // The velocity must be exactly zero, so a glide has to end rather than creep on ever more
        // slowly.
        EXPECT_EQ(scroll->velocity(), Vector2{});
        EXPECT_LE(Scrolled(), 700);
        if (c.glides) {
            EXPECT_FLOAT_EQ(Scrolled(), 700) << "fast enough to reach the end";
        }
    }
}

TEST_F(ScrollRectTest, OnValueChangedGivesTheNormalizedPositionOncePerFrame) {
    // A first step lets any change left over from the setup pass before the subscription starts
    // counting.
    sim.Step();
    std::vector<Vector2> seen;
    scroll->onValueChanged.Subscribe([&seen](Vector2 v) { seen.push_back(v); });
    ui.input().Scroll({0, -1}, {360, 640});
    ui.input().Scroll({0, -1}, {360, 640});
    sim.Step();
    // Two notches in one frame give a single event with the final position: 1 - 120 / 700, about
    // 0.829. A further frame without a change adds none.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].y, 1 - 120.0f / 700, 1e-4);
    sim.Step();
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace

namespace {

// The scrollbar beside the list shows where it is and moves it when moved.
TEST_F(ScrollRectTest, AScrollbarShowsThePositionAndTheShareInViewAndMovesTheList) {
    RectTransform* barRect = Place("Bar", canvas->transform(), {580, 640}, {20, 300});
    auto* bar = barRect->gameObject().AddComponent<Scrollbar>();
    scroll->verticalScrollbar = bar;
    sim.Step();
    // The handle's size is the share in view: 300 of 1000.
    EXPECT_NEAR(bar->size, 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(bar->value, 1) << "the top is shown";
    Drag({360, 500}, {360, 850});
    sim.Simulate(2);
    EXPECT_NEAR(bar->value, scroll->verticalNormalizedPosition(), 1e-5f);
    EXPECT_LT(bar->value, 1);
    for (const float wanted : {0.0f, 0.5f, 1.0f}) {
        // Now the bar leads: 0.5 puts the list at 350. The bar's value is checked again afterwards
        // because the list also writes to it and must not push it off the wanted value.
        bar->SetValue(wanted);
        sim.Step();
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), wanted, 1e-4f);
        EXPECT_NEAR(Scrolled(), (1 - wanted) * 700, 1e-2f);
        EXPECT_FLOAT_EQ(bar->value, wanted);
    }
}

}  // namespace
