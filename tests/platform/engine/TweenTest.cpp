/*
 * Runs tweens on a component in simulated time and watches the values they pass to a setter. A
 * tween is a task of its owner: it is cancelled through a task handle and ends with the owner,
 * without reporting completion.
 */
#include "platform/engine/Tween.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/engine/Vector3.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class Holder : public Component {};

class TweenTest : public ::testing::Test {
protected:
    Simulation sim{50};  // 0.02 s frames: half of 1 s is 25 frames
    Holder* owner = GameObject::Create("Owner")->AddComponent<Holder>();
};

TEST_F(TweenTest, ValueAtHalfTimeAndCompletionOnce) {
    float value = -1;
    int completed = 0;
    Tween::To<float>(*owner, 10, 20, 1.0f, [&](const float& v) { value = v; },
                     {.onComplete = [&] { ++completed; }});
    EXPECT_FLOAT_EQ(value, 10) << "the start value applies at once";
    sim.Step(25);
    EXPECT_NEAR(value, 15, 1e-3f);
    EXPECT_EQ(completed, 0);
    sim.Step(25);
    EXPECT_FLOAT_EQ(value, 20);
    EXPECT_EQ(completed, 1);
    // Steps on after the end so that a repeated completion would be counted.
    sim.Step(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EasingShapesAVector) {
    Vector3 value;
    Tween::To<Vector3>(*owner, {0, 0, 0}, {4, 8, 0}, 1.0f, [&](const Vector3& v) { value = v; },
                       {.easing = &Tween::EaseInQuad});
    // At half time the quadratic ease gives 0.5 * 0.5 = 0.25, so (4, 8) has come as far as (1, 2).
    sim.Step(25);
    EXPECT_NEAR(value.x, 1, 1e-3f);
    EXPECT_NEAR(value.y, 2, 1e-3f);
}

TEST_F(TweenTest, DestroyingTheOwnerCancelsWithoutCompletion) {
    float value = 0;
    int completed = 0;
    Tween::To<float>(*owner, 0, 1, 1.0f, [&](const float& v) { value = v; },
                     {.onComplete = [&] { ++completed; }});
    sim.Step(10);
    const float before = value;
    GameObject::Destroy(&owner->gameObject());
    // Forty of the fifty frames were left, so sixty would carry a surviving tween to its end.
    sim.Step(60);
    EXPECT_FLOAT_EQ(value, before);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, CancelStopsIt) {
    float value = 0;
    TaskHandle handle = Tween::To<float>(*owner, 0, 1, 1.0f, [&](const float& v) { value = v; });
    sim.Step(5);
    Tween::Cancel(*owner, handle);
    const float before = value;
    sim.Step(60);
    EXPECT_FLOAT_EQ(value, before);
    // Cancel also clears the caller's handle.
    EXPECT_FALSE(handle);
}

TEST_F(TweenTest, EndlessLoopsRestartFromTheStart) {
    std::vector<float> values;
    // Zero loops means no end, so this tween is still active when the test returns. Its setter
    // refers to the local vector, so no frame may run after that.
    Tween::To<float>(*owner, 0, 1, 0.1f, [&](const float& v) { values.push_back(v); },
                     {.loops = 0});
    // 30 frames are 0.6 s, six rounds of 0.1 s. Asking for five zeros leaves room for rounds that
    // take a frame longer.
    sim.Step(30);
    int restarts = 0;
    for (float v : values)
        restarts += v == 0 ? 1 : 0;
    EXPECT_GE(restarts, 5);
}

}  // namespace
}  // namespace platform
