/*
 * Checks toggle groups and sliders by the state they end in and the change events they raise. Both
 * fixtures put their widgets on a canvas and subscribe a recorder to onValueChanged, so a test can
 * compare the final values with the events that led there. Toggles are worked through the driver,
 * sliders through their own setters and raw pointer input. The three toggles need one simulation
 * step before a test begins, because the group turns its first toggle on when it starts.
 */
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"
#include "tests/platform/widgets/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace platform;
using platform::test::UiFixture;

class ToggleGroupTest : public UiFixture {
protected:
    void SetUp() override {
        canvas = MakeCanvas("Choices");
        group = canvas->gameObject().AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            // The options sit side by side at x 160, 360 and 560, 100 wide, so a click at one
            // centre cannot land on another.
            RectTransform* rect = Place("Option" + std::to_string(i), canvas->transform(),
                                        {160.0f + 200 * i, 640}, {100, 100});
            rect->gameObject().AddComponent<Image>();
            Toggle* t = rect->gameObject().AddComponent<Toggle>();
            t->onValueChanged.Subscribe(
                [this, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
            t->SetGroup(group);
            toggles.push_back(t);
        }
        sim.Step();  // the group starts: one of them must be on
        // Drops what the group's start recorded, so a test sees just the events it causes itself.
        log.clear();
    }
    // Gives the toggle's state after the click, which need not be a change: a toggle that the
    // group holds on gives true again. A failed click is recorded as a test failure and then reads
    // as off.
    bool Click(int i) {
        auto clicked = driver.FlipToggle("Choices/Option" + std::to_string(i));
        EXPECT_TRUE(clicked.Ok()) << clicked.Error();
        return clicked.ValueOr(false);
    }
    std::vector<bool> States() const {
        std::vector<bool> out;
        for (const Toggle* t : toggles)
            out.push_back(t->isOn);
        return out;
    }

    Canvas* canvas = nullptr;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
};

TEST_F(ToggleGroupTest, AGroupThatMayNotBeAllOffStartsWithItsFirstToggleOn) {
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
}

TEST_F(ToggleGroupTest, TurningOneOnTurnsTheOtherOff) {
    EXPECT_TRUE(Click(2));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // Order counts here: the old toggle reports off before the new one reports on.
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "2+"}));
}

TEST_F(ToggleGroupTest, TheToggleThatIsOnCannotTurnItselfOffUnlessTheGroupAllows) {
    // The click succeeds but changes nothing, so it gives true and raises no event. SetToggle asks
    // for a certain state, so the same refusal is an error there.
    EXPECT_TRUE(Click(0));
    EXPECT_TRUE(log.empty());
    auto refused = driver.SetToggle("Choices/Option0", false);
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Error(), "Choices/Option0: stays on: its ToggleGroup does not allow all off");
    group->allowSwitchOff = true;
    EXPECT_FALSE(Click(0));
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(log, (std::vector<std::string>{"0-"}));
}

TEST_F(ToggleGroupTest, ADisabledToggleLeavesTheGroupAndATogglesGraphicFollowsIt) {
    Image* mark = MakeImage("Mark", toggles[1]->transform(), {50, 50}, {20, 20});
    toggles[1]->graphic = mark;
    // Switched off by hand, so that finding it enabled after Click(1) proves the toggle did it.
    mark->SetEnabled(false);
    toggles[0]->gameObject().SetActive(false);
    EXPECT_TRUE(Click(1));
    EXPECT_TRUE(mark->enabled());
    EXPECT_TRUE(toggles[0]->isOn);  // outside the group now: left as it was
    EXPECT_TRUE(Click(2));
    EXPECT_FALSE(mark->enabled());
}

TEST_F(ToggleGroupTest, DestroyingTheGroupFreesItsToggles) {
    toggles[2]->gameObject().SetActive(false);  // a member that is not enabled
    GameObject::Destroy(group);
    // The step comes before the reactivation, so the toggle wakes up with its group already
    // destroyed.
    sim.Step();
    toggles[2]->gameObject().SetActive(true);  // must not reach the destroyed group
    EXPECT_EQ(toggles[2]->group, nullptr);
    EXPECT_TRUE(Click(1));
    EXPECT_TRUE(toggles[0]->isOn);  // no group: independent check boxes
}

class SliderTest : public UiFixture {
protected:
    void SetUp() override {
        Canvas* canvas = MakeCanvas("Settings");
        RectTransform* rect = Place("Volume", canvas->transform(), {360, 640}, {400, 40});
        rect->gameObject().AddComponent<Image>();
        slider = rect->gameObject().AddComponent<Slider>();
        slider->onValueChanged.Subscribe([this](float v) { values.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> values;
};

// One row of the table: the range, whether values are whole, the value set and the value that must
// result. min may be greater than max.
struct SliderCase {
    float min, max;
    bool whole;
    float set;
    float expected;
};

const SliderCase SLIDER_CASES[] = {
    {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1},         {0, 1, false, -2, 0},
    {0, 10, true, 3.4f, 3},      {0, 10, true, 3.5f, 4},         {0, 10, true, 12.7f, 10},
    {10, 0, false, 5, 5},        {10, 0, false, 11, 10},         {0.5f, 2.5f, true, 0.6f, 1},
    {0.5f, 2.5f, true, 2.5f, 2}, {0.2f, 0.8f, true, 0.5f, 0.5f},
};

TEST_F(SliderTest, SettingAValueClampsItAndRoundsItForWholeNumbers) {
    for (const SliderCase& c : SLIDER_CASES) {
        // One slider serves all rows, so its range and whole-number setting are replaced before
        // SetValue; a result must not depend on the row before.
        slider->SetValueWithoutNotify(c.min);
        slider->SetRange(c.min, c.max);
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value, c.expected)
            << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set;
    }
}

TEST_F(SliderTest, OnlyAChangeRaisesTheEventAndNotANumberIsIgnored) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    // NaN differs even from itself, so a plain comparison with the old value would take it for a
    // change.
    slider->SetValue(NAN);
    EXPECT_EQ(values, (std::vector<float>{0.5f}));
    slider->SetRange(0, 0.25f);  // the value falls outside the new bounds
    EXPECT_FLOAT_EQ(slider->value, 0.25f);
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(SliderTest, ThePointerSetsTheValueByItsPositionAlongTheSlider) {
    slider->SetRange(0, 100);
    slider->wholeNumbers = true;
    // The slider is 400 wide around x 360, so it runs from 160 to 560, and x 260 gives (260 - 160)
    // / 400 = 0.25, or 25 in 0..100. The drag goes on past the end and stays at 100. From right to
    // left the same point counts as 1 - 0.25, or 75.
    ui.input().PointerDown({260, 640});  // a quarter of the way along
    EXPECT_FLOAT_EQ(slider->value, 25);
    ui.input().PointerMove({600, 650});  // past the end
    EXPECT_FLOAT_EQ(slider->value, 100);
    ui.input().PointerUp({600, 650});
    slider->direction = SliderDirection::RightToLeft;
    ui.input().Tap({260, 640});
    EXPECT_FLOAT_EQ(slider->value, 75);
}

TEST_F(SliderTest, TheFillFollowsTheValue) {
    RectTransform* fill = Place("Fill", slider->transform(), {0, 0}, {0, 0});
    slider->fillRect = fill;
    slider->SetValue(0.3f);
    // The fill has no size of its own, so its anchors alone set its width: 0 to 0.3 of a slider
    // 400 wide is 120 units.
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.3f);
}

}  // namespace
