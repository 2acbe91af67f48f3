/*
 * Plays a one-second clip on a single object and checks the transform it writes. Slide builds the
 * clip, and the fixture supplies the simulation and the object to move. Each test assigns the
 * clip, calls Play and advances time before reading the pose.
 */
#include "platform/render/Animation.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/engine/Transform.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace platform;

std::shared_ptr<const AnimationClip> Slide(bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "slide";
    clip->length = 1;
    clip->loop = loop;
    clip->keys = {{0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {1, {10, 0, 0}, {0, 90, 0}, {3, 1, 1}}};
    return clip;
}

class AnimationTest : public ::testing::Test {
protected:
    Simulation sim{100};
    Animation* animation = GameObject::Create("Moving")->AddComponent<Animation>();
    Transform& moved = animation->transform();
};

TEST_F(AnimationTest, PlaysTheClipFromItsStartAndStopsOnItsLastKey) {
    EXPECT_FALSE(animation->Play()) << "no clip";
    animation->clip = Slide(false);
    // A pose away from the first key, so the x = 0 below can only come from Play itself, before
    // any step.
    moved.localPosition = {7, 7, 7};
    ASSERT_TRUE(animation->Play());
    EXPECT_FLOAT_EQ(moved.localPosition.x, 0) << "the first key at once";
    sim.Simulate(0.5);
    // Halfway between the keys: x = (0 + 10) / 2 and scale x = (1 + 3) / 2, with room for one
    // frame's movement of 0.1.
    EXPECT_NEAR(moved.localPosition.x, 5, 0.15f);
    EXPECT_NEAR(moved.localScale.x, 2, 0.03f);
    EXPECT_TRUE(animation->isPlaying());
    sim.Simulate(1);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(moved.localPosition.x, 10);
    EXPECT_NEAR(moved.localEulerAngles().y, 90, 1e-3f);
    animation->Play();
    EXPECT_FLOAT_EQ(moved.localPosition.x, 0) << "from the start again";
}

TEST_F(AnimationTest, ALoopingClipStartsAgainAndStopsOnlyWhenTold) {
    animation->clip = Slide(true);
    animation->Play();
    // 0.25 s into the second pass, where x is 10 * 0.25 = 2.5.
    sim.Simulate(1.25);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_NEAR(animation->time(), 0.25f, 0.02f);
    EXPECT_NEAR(moved.localPosition.x, 2.5f, 0.2f);
    animation->Stop();
    const float x = moved.localPosition.x;
    sim.Simulate(0.5);
    EXPECT_FLOAT_EQ(moved.localPosition.x, x);
}

}  // namespace
