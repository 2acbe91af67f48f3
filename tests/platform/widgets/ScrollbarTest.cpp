/*
 * Checks how a scrollbar turns a value into its handle's anchors and a pointer position back into
 * a value. With a size of 0.25 the handle fills a quarter of the bar and travels over the
 * remaining 0.75, which is the basis of the expected numbers in both tests.
 */
#include "platform/widgets/Scrollbar.h"

#include "tests/platform/widgets/UiFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;

class ScrollbarTest : public platform::test::UiFixture {
protected:
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* bar = Place("Bar", canvas->transform(), {360, 640}, {40, 400});
    RectTransform* handle = Place("Handle", bar->transform(), {20, 200}, {0, 0});
    // Members are initialized in the order they are declared, so this one must stay below the bar
    // and the handle that AddBar uses.
    Scrollbar* scrollbar = AddBar();

    Scrollbar* AddBar() {
        bar->gameObject().AddComponent<Image>();
        auto* s = bar->gameObject().AddComponent<Scrollbar>();
        s->handleRect = handle;
        s->size = 0.25f;
        return s;
    }
};

TEST_F(ScrollbarTest, TheValueIsClampedRaisedOnChangeAndMovesTheHandlesShare) {
    std::vector<float> raised;
    scrollbar->onValueChanged.Subscribe([&](float v) { raised.push_back(v); });
    struct Case {
        SliderDirection direction;
        float set, value, handleMin, handleMax;
        bool vertical;
    };
    const std::vector<Case> cases{
        {SliderDirection::BottomToTop, 0.5f, 0.5f, 0.375f, 0.625f, true},
        {SliderDirection::BottomToTop, 2, 1, 0.75f, 1, true},
        {SliderDirection::TopToBottom, 1, 1, 0, 0.25f, true},
        {SliderDirection::LeftToRight, -1, 0, 0, 0.25f, false},
        {SliderDirection::RightToLeft, 0, 0, 0.75f, 1, false},
    };
    for (const Case& c : cases) {
        scrollbar->direction = c.direction;
        scrollbar->SetValue(c.set);
        EXPECT_FLOAT_EQ(scrollbar->value, c.value);
        const float min = c.vertical ? handle->anchorMin.y : handle->anchorMin.x;
        const float max = c.vertical ? handle->anchorMax.y : handle->anchorMax.x;
        EXPECT_FLOAT_EQ(min, c.handleMin) << c.set;
        EXPECT_FLOAT_EQ(max, c.handleMax) << c.set;
    }
    // The values become 0.5, 1, 1, 0, 0, and the two repeats raise nothing.
    EXPECT_EQ(raised, (std::vector<float>{0.5f, 1, 0})) << "only changes are raised";
    scrollbar->SetValueWithoutNotify(0.3f);
    EXPECT_EQ(raised.size(), 3u);
}

TEST_F(ScrollbarTest, ThePointerPutsTheHandlesCentreUnderItself) {
    // The bar spans y 440..840; its handle travels 0.75 of it.
    ui.input().PointerDown({360, 540});
    // The pointer is 100 / 400 = 0.25 along the bar. Less half a handle, 0.125, and divided by the
    // travel, that is about 0.167.
    EXPECT_NEAR(scrollbar->value, (0.25f - 0.125f) / 0.75f, 1e-3f);
    ui.input().PointerMove({360, 700});
    ui.input().PointerMove({360, 900});
    EXPECT_FLOAT_EQ(scrollbar->value, 1);
    ui.input().PointerUp({360, 900});
}

}  // namespace
