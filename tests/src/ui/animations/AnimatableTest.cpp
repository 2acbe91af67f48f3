// Widget animations stepped frame by frame in simulated time.
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/engine/Time.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "ui/animations/Animatable.h"
#include "ui/animations/ImageScroller.h"
#include "ui/animations/SpriteAnimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace UISystem {
namespace {

using platform::GameObject;

/// Records the unscaled time of every running step.
class ProbeAnimation : public Animatable {
public:
    // Large gaps between neighbouring entries reveal the pauses between cycles, and an unchanged
    // size shows that the widget has stopped.
    std::vector<double> steps;
    int ended = 0;
    void OnAnimationRunning(float percentage) override {
        // The base handlers still run, so the probe adds its records without replacing the
        // behaviour under test.
        Animatable::OnAnimationRunning(percentage);
        steps.push_back(platform::Time::UnscaledTimeSinceStart());
    }
    void OnAnimationEnded() override {
        Animatable::OnAnimationEnded();
        ++ended;
    }
};

class AnimatableTest : public ::testing::Test {
protected:
    platform::Simulation sim;

    // The setup function runs before the component joins the object, so its fields are already set
    // for whatever AddComponent triggers. The object takes ownership; the returned pointer is only
    // borrowed and must not be deleted.
    template <typename T>
    T* MakeWidget(void (*setup)(T&) = nullptr) {
        GameObject* object = GameObject::Create("Widget");
        object->AddComponent<platform::RectTransform>();
        object->AddComponent<platform::Image>();
        auto owned = std::make_unique<T>();
        if (setup) setup(*owned);
        T* raw = owned.get();
        object->AddComponent(std::move(owned));
        return raw;
    }
};

TEST_F(AnimatableTest, ContinuousWidgetPausesForItsCycleDelayAndRefiresEvents) {
    auto* probe = MakeWidget<ProbeAnimation>([](ProbeAnimation& p) {
        p.cycleType = AnimationCycleType::Continuous;
        p.duration = 0.1f;
        p.cycleDelay = 1;
    });
    int fired = 0;
    probe->animationEvents.push_back({0.05f, {[&] { ++fired; }}, false});
    probe->StartAnimate();
    // With 0.1 s of running and 1 s of pause, cycles begin at about 0, 1.1 and 2.2 s. The third is
    // over before 2.5 s, which gives three event calls and two pauses.
    sim.Simulate(2.5);

    // Cycles are runs of steps one frame apart; between cycles the gap is the delay.
    std::vector<double> gaps;
    for (size_t i = 1; i < probe->steps.size(); ++i) {
        const double gap = probe->steps[i] - probe->steps[i - 1];
        // Half a second separates the two kinds of gap clearly: steps within a cycle are one frame
        // apart, pauses last at least 1 s.
        if (gap > 0.5) gaps.push_back(gap);
    }
    ASSERT_EQ(gaps.size(), 2u) << "three cycles in 2.5 s with 1 s pauses";
    for (double gap : gaps) {
        EXPECT_GE(gap, 1.0);
        // A pause can end only on a frame, so up to three frames of excess are accepted.
        EXPECT_LT(gap, 1.0 + 3 * sim.FrameSeconds());
    }
    EXPECT_EQ(fired, 3) << "the event fires once in every cycle";
    EXPECT_EQ(probe->ended, 0) << "a continuous widget does not end by itself";
    EXPECT_TRUE(probe->isAnimationRunning);

    probe->StopAnimate();
    // No frame is stepped in between, so StopAnimate has to call OnAnimationEnded itself.
    EXPECT_EQ(probe->ended, 1);
    const size_t count = probe->steps.size();
    sim.Simulate(2);
    EXPECT_EQ(probe->steps.size(), count);
}

TEST_F(AnimatableTest, OnceWidgetFiresEachEventOnceAndRearmsOnRestart) {
    auto* probe = MakeWidget<ProbeAnimation>([](ProbeAnimation& p) { p.duration = 0.2f; });
    int atStart = 0;
    int later = 0;
    probe->animationEvents.push_back({0, {[&] { ++atStart; }}, false});
    probe->animationEvents.push_back({0.1f, {[&] { ++later; }}, false});
    probe->StartAnimate();
    // The event at time 0 fires inside StartAnimate, before any frame is stepped.
    EXPECT_EQ(atStart, 1);
    EXPECT_EQ(later, 0);
    sim.Step(4);  // 0.08 s of fixed steps
    EXPECT_EQ(later, 0);
    sim.Simulate(0.5);
    EXPECT_EQ(atStart, 1);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(probe->ended, 1);
    EXPECT_FALSE(probe->isAnimationRunning);
    EXPECT_TRUE(probe->animationEvents[1].isCalled);

    // The event's isCalled flag is still true from the first play. A second call can come only if
    // the restart clears it.
    probe->StartAnimate();
    sim.Simulate(0.5);
    EXPECT_EQ(atStart, 2);
    EXPECT_EQ(later, 2);
}

TEST_F(AnimatableTest, DelayWaitsInRealTime) {
    auto* probe = MakeWidget<ProbeAnimation>([](ProbeAnimation& p) {
        p.duration = 0.1f;
        p.delay = 0.5f;
    });
    platform::Time::SetTimeScale(0);  // real-time waits ignore the time scale
    probe->StartAnimate();
    // After 0.4 s the 0.5 s delay is still running; the next 0.2 s bring the total to 0.6 s, past
    // its end.
    sim.Simulate(0.4);
    EXPECT_TRUE(probe->steps.empty());
    sim.Simulate(0.2);
    EXPECT_FALSE(probe->steps.empty());
    // The time scale is static state, so it is put back for the tests that follow.
    platform::Time::SetTimeScale(1);
}

TEST_F(AnimatableTest, InactiveWidgetDoesNotStart) {
    auto* probe = MakeWidget<ProbeAnimation>();
    probe->gameObject().SetActive(false);
    // The refusal has to come from StartAnimate itself, since no frame is stepped before the
    // check.
    probe->StartAnimate();
    EXPECT_FALSE(probe->IsAnimating());
}

TEST_F(AnimatableTest, SpriteAnimationShowsOnePicturePerFrameInALoop) {
    auto* sprite = MakeWidget<SpriteAnimation>([](SpriteAnimation& s) {
        s.sprites = {"p0.png", "p1.png", "p2.png"};
        s.cycleType = AnimationCycleType::Continuous;
        s.duration = 10;
    });
    auto* image = sprite->GetComponent<platform::Image>();
    sprite->StartAnimate();
    // Starting already moves on from the first picture, so the record begins with p1. Four frames
    // then add p2, p0, p1 and p2, wrapping after the third sprite; the duration of 10 s keeps the
    // cycle from ending meanwhile.
    std::vector<std::string> shown{image->sprite};
    for (int frame = 0; frame < 4; ++frame) {
        sim.Step();
        shown.push_back(image->sprite);
    }
    const std::vector<std::string> expected{"p1.png", "p2.png", "p0.png", "p1.png", "p2.png"};
    EXPECT_EQ(shown, expected);
}

TEST_F(AnimatableTest, ImageScrollerMovesTheTextureOffsetAtItsSpeed) {
    auto* scroller = MakeWidget<ImageScroller>([](ImageScroller& s) {
        s.speed = {0.5f, -0.25f};
        s.duration = 10;
    });
    auto* image = scroller->GetComponent<platform::Image>();
    EXPECT_FLOAT_EQ(image->textureOffset.x, 0);
    scroller->StartAnimate();
    sim.Step(10);
    // One fixed step per frame, whatever the frame time; the first comes with the start.
    const float moved = 11 * platform::Time::FixedDeltaTime();
    // With a fixed step of 0.02 s, moved is 0.22 s, so x ends near 0.11 and y near -0.055.
    EXPECT_NEAR(image->textureOffset.x, 0.5f * moved, 1e-5f);
    EXPECT_NEAR(image->textureOffset.y, -0.25f * moved, 1e-5f);
}

}  // namespace
}  // namespace UISystem
