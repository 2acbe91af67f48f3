// The show/hide lifecycle of an animated element, in simulated time.
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/engine/Time.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "ui/BaseUI.h"
#include "ui/animations/Fade.h"
#include "ui/animations/UIAnimator.h"
#include "ui/animations/UIFade.h"
#include "ui/animations/UIScale.h"

#include <gtest/gtest.h>

namespace UISystem {
namespace {

using platform::GameObject;

// Builds an animated element from code in a fixed order: MakeElement, then the element animations,
// then Finish. Until Finish has run baseUI is null, and a test must not show or hide anything.
class UIAnimatorTest : public ::testing::Test {
protected:
    platform::Simulation sim;
    GameObject* element = nullptr;
    GameObject* content = nullptr;
    platform::Canvas* canvas = nullptr;
    platform::CanvasGroup* group = nullptr;
    UIAnimator* animator = nullptr;
    BaseUI* baseUI = nullptr;

    /// An element whose content panel is its first child; animations go on before the BaseUI.
    void MakeElement() {
        element = GameObject::Create("Element");
        content = GameObject::Create("Content", &element->transform());
        content->AddComponent<platform::RectTransform>();
        group = content->AddComponent<platform::CanvasGroup>();
        canvas = element->AddComponent<platform::Canvas>();
        animator = element->AddComponent<UIAnimator>();
    }
    template <typename T>
    T* AddElementAnimation(UIAnimationType type) {
        T* anim = element->AddComponent<T>();
        // The type is set before AddAnimation, so the animator never receives an animation that
        // still has its default type.
        anim->uIAnimationType = type;
        animator->AddAnimation(anim);
        return anim;
    }
    void Finish() { baseUI = element->AddComponent<BaseUI>(); }
    /// A hide widget under the content panel; registers with the animator on creation.
    Fade* AddHideWidget(float duration, float delay) {
        GameObject* widget = GameObject::Create("Widget", &content->transform());
        widget->AddComponent<platform::RectTransform>();
        widget->AddComponent<platform::Image>();
        // Type, duration and delay are set before the component is added, because it registers on
        // creation and the animator's longest hide wait is taken from them. The unique_ptr hands
        // ownership to the object, and the returned pointer is borrowed.
        auto* fade = new Fade;
        fade->animationType = UIAnimationType::Hide;
        fade->duration = duration;
        fade->delay = delay;
        widget->AddComponent(std::unique_ptr<platform::Component>(fade));
        return fade;
    }
};

TEST_F(UIAnimatorTest, ShowThenHideReachEndValues) {
    MakeElement();
    auto* showFade = AddElementAnimation<UIFade>(UIAnimationType::Show);
    showFade->initialAlpha = 0;
    showFade->targetAlpha = 1;
    auto* showScale = AddElementAnimation<UIScale>(UIAnimationType::Show);
    showScale->initScale = {0.5f, 0.5f, 1};
    showScale->finalScale = {1, 1, 1};
    auto* hideFade = AddElementAnimation<UIFade>(UIAnimationType::Hide);
    hideFade->initialAlpha = 1;
    hideFade->targetAlpha = 0;
    Finish();
    // The element animations get no duration of their own here; the animator's time governs them.
    animator->animationTime = 0.3f;

    baseUI->Show(false);
    EXPECT_TRUE(canvas->enabled());
    // 0.16 of 0.3 s is a little over half. The bounds 0.2 and 0.8 prove that the fade is under way
    // without depending on its curve.
    sim.Step(8);  // 0.16 s of fixed steps
    EXPECT_GT(group->alpha, 0.2f);
    EXPECT_LT(group->alpha, 0.8f);
    EXPECT_EQ(content->transform().localScale.z, 0) << "running scale flattens z";
    sim.Simulate(0.5);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(content->transform().localScale.x, 1);
    // The flattened z must come back at the end, when the exact finalScale is applied.
    EXPECT_FLOAT_EQ(content->transform().localScale.z, 1);
    EXPECT_FALSE(showFade->isAnimationRunning);

    baseUI->Hide();
    sim.Step(2);
    EXPECT_TRUE(canvas->enabled()) << "still drawn while the hide plays";
    sim.Simulate(0.5);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(canvas->enabled());
    EXPECT_FALSE(baseUI->isActive());
}

TEST_F(UIAnimatorTest, NoHideAnimationDisablesAtOnce) {
    MakeElement();
    // Only a show animation is present, so it is the lack of hide animations, not of animations in
    // general, that lets Hide finish at once.
    AddElementAnimation<UIFade>(UIAnimationType::Show);
    Finish();
    baseUI->Show(false);
    sim.Simulate(0.5);
    ASSERT_TRUE(canvas->enabled());
    baseUI->Hide();
    EXPECT_FALSE(canvas->enabled()) << "disabled in the same frame, no wait";
}

TEST_F(UIAnimatorTest, HideWidgetRaisesMaxHideWaitTimeAndDelaysDisable) {
    MakeElement();
    Finish();
    AddHideWidget(0.2f, 0.1f);
    AddHideWidget(0.5f, 0.25f);
    AddHideWidget(0.3f, 0);
    // Each widget counts with duration plus delay: 0.3, 0.75 and 0.3. The largest counts, not the
    // sum or the last one added, which is why the longest is added second.
    EXPECT_FLOAT_EQ(animator->maxHideWaitTime, 0.75f);
    EXPECT_EQ(animator->hideAnimatableUI.size(), 3u);
    EXPECT_TRUE(animator->showAnimatableUI.empty());

    baseUI->Show(false);
    sim.Step();
    baseUI->Hide();
    // At 0.6 s both shorter widgets are done, but the canvas must wait for the third; at 0.9 s in
    // total the 0.75 s are over.
    sim.Simulate(0.6);
    EXPECT_TRUE(canvas->enabled());
    sim.Simulate(0.3);
    EXPECT_FALSE(canvas->enabled());
}

TEST_F(UIAnimatorTest, ShowStopsARunningHideAndCompletesIt) {
    MakeElement();
    auto* showFade = AddElementAnimation<UIFade>(UIAnimationType::Show);
    showFade->initialAlpha = 0.5f;
    showFade->targetAlpha = 1;
    auto* hideFade = AddElementAnimation<UIFade>(UIAnimationType::Hide);
    hideFade->initialAlpha = 1;
    hideFade->targetAlpha = 0;
    Finish();
    animator->animationTime = 0.3f;
    baseUI->Show(false);
    sim.Simulate(0.5);

    baseUI->Hide();
    sim.Step(4);
    // The rest of the test is meaningful only if the hide is still running; 0.08 of 0.3 s have
    // passed.
    ASSERT_TRUE(animator->IsHideRunning());
    baseUI->Show(false);
    EXPECT_FALSE(animator->IsHideRunning());
    EXPECT_TRUE(animator->IsShowRunning());
    EXPECT_TRUE(canvas->enabled());
    sim.Simulate(1.0);  // longer than the hide would have taken: it must not disable later
    EXPECT_TRUE(canvas->enabled());
    EXPECT_TRUE(baseUI->isActive());
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(UIAnimatorTest, ElementEventsFireOncePerPlayAtTheirTime) {
    MakeElement();
    AddElementAnimation<UIFade>(UIAnimationType::Show);
    Finish();
    animator->animationTime = 0.3f;
    int early = 0;
    int late = 0;
    animator->animationEvents.push_back({0, {[&] { ++early; }}, false});
    animator->animationEvents.push_back({0.2f, {[&] { ++late; }}, false});
    baseUI->Show(false);
    // The event at time 0 fires within Show, before a frame is stepped.
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
    sim.Step(5);  // 0.1 s of fixed steps
    EXPECT_EQ(late, 0);
    sim.Simulate(0.5);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
    // There is no hide animation, so Hide completes in the call and the next Show can follow
    // without a step. That second play rearms both events, and each count goes from 1 to 2.
    baseUI->Hide();
    baseUI->Show(false);
    sim.Simulate(0.5);
    EXPECT_EQ(early, 2);
    EXPECT_EQ(late, 2);
}

}  // namespace
}  // namespace UISystem
