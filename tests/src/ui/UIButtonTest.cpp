/*
 * Sends pointer events to a button of the sample home screen, advances simulated frames and checks
 * the scale of its rect transform. The fixture finds the button by its path in the loaded layout,
 * so the layout's press curve is in force unless a test replaces it. Pointer calls change pState
 * at once, while the scale follows as the simulation advances. The last test builds its own two
 * objects instead and checks that a raycast filter follows the active state of its parent.
 */
#include "ui/UIButton.h"

#include "platform/widgets/Button.h"
#include "platform/widgets/PointerEvent.h"
#include "platform/widgets/RectTransform.h"
#include "src/ui/UiSampleFixture.h"
#include "ui/IgnoreUiRaycastWhenInactive.h"

namespace Korvane::UI::test {
namespace {

class UIButtonTest : public UiSampleFixture {
protected:
    UIButton* press = nullptr;
    platform::RectTransform* rect = nullptr;

    void SetUp() override {
        UiSampleFixture::SetUp();
        auto found = driver.Get<UIButton>("HomeScreen/Content/Next");
        // A fatal failure in SetUp also keeps the test body from running, so the tests use press
        // and rect without checking them again.
        ASSERT_TRUE(found) << found.Error();
        press = found.Value();
        rect = press->rectTransform;
        ASSERT_NE(rect, nullptr);
    }
};

TEST_F(UIButtonTest, GrowsWhilePressedAndSettlesBackOnRelease) {
    // The layout's own curve overshoots, which would break the upper bound of 1.05 checked
    // halfway; a linear one stays below it until the end.
    press->buttonCurve = UISystem::AnimationCurve::Linear();
    EXPECT_FLOAT_EQ(press->largeSize.x, 1.05f);
    press->OnPointerDown(platform::PointerEvent{});
    EXPECT_EQ(press->pState, UISystem::PointerState::Down);
    sim.Simulate(0.1);
    EXPECT_GT(rect->scale().x, 1.0f);
    EXPECT_LT(rect->scale().x, 1.05f);
    sim.Simulate(0.2);
    EXPECT_FLOAT_EQ(rect->scale().x, 1.05f);
    EXPECT_FLOAT_EQ(rect->scale().y, 1.05f);
    press->OnPointerUp(platform::PointerEvent{});
    EXPECT_EQ(press->pState, UISystem::PointerState::Up);
    sim.Simulate(0.3);
    EXPECT_FLOAT_EQ(rect->scale().x, 1.0f);
}

TEST_F(UIButtonTest, TheLayoutsPressCurvePassesThePressedSizeAndSettlesOnIt) {
    // data/ui/SampleHomeScreen.json gives the button an overshooting curve.
    EXPECT_GT(press->buttonCurve(0.6f), 1.0f);
    press->OnPointerDown(platform::PointerEvent{});
    // The peak has to be sampled in every frame, because the overshoot is gone once the scale has
    // settled.
    float widest = 0;
    for (int frame = 0; frame < 20; ++frame) {
        sim.Step();
        widest = std::max(widest, rect->scale().x);
    }
    EXPECT_GT(widest, 1.05f);
    EXPECT_FLOAT_EQ(rect->scale().x, 1.05f);
}

TEST_F(UIButtonTest, ANonInteractableButtonOrAnimationOffGivesNoFeedback) {
    for (bool interactable : {false, true}) {
        // Each pass switches off exactly one condition: first the button is not interactable but
        // may animate, then it is interactable with canAnimate false. Either one must suppress the
        // feedback.
        press->GetComponent<platform::Button>()->interactable = interactable;
        press->canAnimate = interactable ? false : true;
        press->OnPointerDown(platform::PointerEvent{});
        sim.Simulate(0.3);
        EXPECT_EQ(press->pState, UISystem::PointerState::None);
        EXPECT_FLOAT_EQ(rect->scale().x, 1.0f);
    }
}

TEST(IgnoreUiRaycastWhenInactiveTest, CountsHitsOnlyWhileActiveInTheHierarchy) {
    platform::Simulation sim;
    platform::GameObject* parent = platform::GameObject::Create("Parent");
    platform::GameObject* child = platform::GameObject::Create("Child", &parent->transform());
    auto* filter = child->AddComponent<IgnoreUiRaycastWhenInactive>();
    EXPECT_TRUE(filter->IsRaycastLocationValid({0, 0}));
    // The child's own active flag is left alone, so the filter has to take its parents into
    // account.
    parent->SetActive(false);
    EXPECT_FALSE(filter->IsRaycastLocationValid({0, 0}));
}

}  // namespace
}  // namespace Korvane::UI::test
