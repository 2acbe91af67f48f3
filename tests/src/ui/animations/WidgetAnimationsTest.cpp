// Start, middle and end poses of the widget animation kinds.
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/engine/Time.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "ui/animations/Fade.h"
#include "ui/animations/ImageFiller.h"
#include "ui/animations/KeyFrameAnimation.h"
#include "ui/animations/Rotate.h"
#include "ui/animations/Translate.h"
#include "ui/animations/Traverse.h"

#include <gtest/gtest.h>

#include <memory>

namespace UISystem {
namespace {

using platform::GameObject;

// Runs the widget animations frame by frame in a simulation and checks the poses they pass
// through. The fixture builds a bare widget around the animation under test; a test then sets the
// animation's fields, starts it, steps the simulation and reads the pose back from the image or
// the transform. Fields are set before StartAnimate, since some checks read the first pose right
// after it, with no step between. The halfway tolerances are slightly wider than one step's
// change, because the start may count as a step.
class WidgetAnimationsTest : public ::testing::Test {
protected:
    platform::Simulation sim;

    // Takes ownership of `raw`, which the tests pass straight from new; the returned pointer only
    // borrows it. The transform and the image go on first, so both are present when the animation
    // is attached.
    template <typename T>
    T* MakeWidget(T* raw) {
        GameObject* object = GameObject::Create("Widget");
        object->AddComponent<platform::RectTransform>();
        object->AddComponent<platform::Image>();
        object->AddComponent(std::unique_ptr<platform::Component>(raw));
        return raw;
    }
    /// Frames until `fraction` of a widget's duration has passed (first step at the start).
    int FramesFor(float seconds) {
        // The cast drops any fraction: with a 0.02 s step, 0.2 s gives 10 frames and 0.05 s gives
        // 2.
        return static_cast<int>(seconds / platform::Time::FixedDeltaTime());
    }
};

TEST_F(WidgetAnimationsTest, FadeStartsAtFromRunsTowardsToAndEndsAtFinal) {
    auto* fade = MakeWidget(new Fade);
    fade->fromAlpha = 0.2f;
    fade->toAlpha = 1;
    // Differs from toAlpha, so the last check can tell which of the two the fade rests at. It
    // equals the halfway value, 0.2 + 0.8 * 0.5 = 0.6, so the running flag is what separates the
    // middle from the end.
    fade->finalAlpha = 0.6f;
    fade->duration = 0.4f;
    auto* image = fade->GetComponent<platform::Image>();
    fade->StartAnimate();
    EXPECT_FLOAT_EQ(image->color.a, 0.2f);
    sim.Step(FramesFor(0.2f));
    EXPECT_NEAR(image->color.a, 0.6f, 0.05f);
    EXPECT_TRUE(fade->isAnimationRunning);
    sim.Step(FramesFor(0.4f));
    EXPECT_FLOAT_EQ(image->color.a, 0.6f);
    EXPECT_FALSE(fade->isAnimationRunning);
}

TEST_F(WidgetAnimationsTest, OvershootingCurveLerpsUnclamped) {
    auto* move = MakeWidget(new Translate);
    move->fromPosition = {0, 0};
    move->toPosition = {100, 0};
    move->finalPosition = {100, 0};
    move->curve = AnimationCurve::Overshoot();
    move->duration = 0.4f;
    move->StartAnimate();
    float furthest = 0;
    for (int frame = 0; frame < FramesFor(0.4f); ++frame) {
        sim.Step();
        // The peak is kept over the whole run because the move ends at 100, where an overshoot no
        // longer shows. A lerp clamped to 0..1 could not pass 100.
        furthest = std::max(furthest, move->rectTransform->anchoredPosition.x);
    }
    EXPECT_GT(furthest, 105);
}

TEST_F(WidgetAnimationsTest, RotateTurnsTowardsTargetAndRestsAtFinal) {
    auto* rotate = MakeWidget(new Rotate);
    rotate->targetRotation = 90;
    // Unlike the target, so resting at 0 shows that the final rotation was applied and not the
    // last turned angle.
    rotate->finalRotation = 0;
    rotate->duration = 0.4f;
    rotate->StartAnimate();
    sim.Step(FramesFor(0.2f));
    EXPECT_NEAR(rotate->rectTransform->rotation(), 45, 5);
    sim.Step(FramesFor(0.4f));
    EXPECT_NEAR(rotate->rectTransform->rotation(), 0, 1e-3f);
}

TEST_F(WidgetAnimationsTest, ImageFillerFillsAlongTheCurve) {
    auto* filler = MakeWidget(new ImageFiller);
    filler->duration = 0.4f;
    auto* image = filler->GetComponent<platform::Image>();
    filler->StartAnimate();
    EXPECT_FLOAT_EQ(image->fillAmount, 0);
    sim.Step(FramesFor(0.2f));
    EXPECT_NEAR(image->fillAmount, 0.5f, 0.06f);
}

TEST_F(WidgetAnimationsTest, TraverseWalksTheLegsAndWrapsToTheFirstPoint) {
    auto* traverse = MakeWidget(new Traverse);
    traverse->traversePoint = {{0, 0}, {100, 0}, {100, 100}};
    traverse->cycleType = AnimationCycleType::Continuous;
    traverse->duration = 0.2f;
    traverse->StartAnimate();
    EXPECT_EQ(traverse->currentTargetIndex, 1);
    EXPECT_EQ(traverse->lastTargetIndex, 0);
    // A leg is duration / fixed step steps plus one to turn the corner.
    const int leg = FramesFor(0.2f) + 2;
    std::vector<std::pair<int, int>> legs;
    for (int frame = 0; frame < 3 * leg; ++frame) {
        // Sampled before the step, so the first entry is the starting leg, 0 to 1. Only changes
        // are stored, which leaves one entry per leg however many frames it takes.
        const std::pair<int, int> now{traverse->lastTargetIndex, traverse->currentTargetIndex};
        if (legs.empty() || legs.back() != now) legs.push_back(now);
        sim.Step();
    }
    // Fatal on failure, because the next checks index entries 1 and 2.
    ASSERT_GE(legs.size(), 3u);
    EXPECT_EQ(legs[1], std::make_pair(1, 2));
    EXPECT_EQ(legs[2], std::make_pair(2, 0)) << "the last leg returns to the first point";
    traverse->StopAnimate();
    EXPECT_EQ(traverse->currentTargetIndex, 1);
    EXPECT_EQ(traverse->lastTargetIndex, 0);
}

TEST_F(WidgetAnimationsTest, KeyFrameAnimationAppliesFirstPoseAndEndsOnTheLast) {
    auto* keys = MakeWidget(new KeyFrameAnimation);
    keys->rectTransform = keys->GetComponent<platform::RectTransform>();
    keys->rectTransform->anchoredPosition = {10, 20};
    keys->Record();
    keys->rectTransform->anchoredPosition = {50, 20};
    keys->transform().localScale = {2, 2, 1};
    keys->Record();
    // RecordOnIndex overwrites the key at `index` instead of adding one: key 0 changes from x = 10
    // to x = 0 at scale 1, and the count stays at 2.
    keys->index = 0;
    keys->rectTransform->anchoredPosition = {0, 0};
    keys->transform().localScale = {1, 1, 1};
    keys->RecordOnIndex();
    ASSERT_EQ(keys->keyFrames.size(), 2u);
    keys->keyFrames[0].time = 0.2f;
    keys->keyFrames[1].time = 0.3f;
    keys->duration = 0.4f;

    keys->StartAnimate();
    EXPECT_FLOAT_EQ(keys->currentDuration, 0.2f);
    sim.Step(FramesFor(0.1f));
    // Six steps (one at the start) of 0.02 s into a 0.2 s leg from key 0 to key 1.
    EXPECT_NEAR(keys->rectTransform->anchoredPosition.x, 30, 0.01f);
    EXPECT_NEAR(keys->transform().localScale.x, 1.6f, 1e-4f);
    keys->StopAnimate();
    // Stopping midway jumps to the last key, so its time and its pose are expected, not the
    // interpolated ones.
    EXPECT_FLOAT_EQ(keys->currentDuration, 0.3f);
    EXPECT_FLOAT_EQ(keys->rectTransform->anchoredPosition.x, 50);
    EXPECT_FLOAT_EQ(keys->transform().localScale.x, 2);
}

}  // namespace
}  // namespace UISystem
