/*
 * Drives the coroutine-like UI helpers of Helper with simulated time and reads the widgets while
 * they change. Each test builds the widgets it needs, hands a helper's task to one shared owner
 * component, advances the simulation in chosen amounts and compares the state midway and at the
 * end. The handle returned on starting a task tells whether it is still running, and a counter
 * shows how often completion actions ran. The animation toggle is the exception: it is called
 * directly and returns whether a clip was played.
 */
#include "core/Helper.h"

#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/render/Animation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Scrollbar.h"
#include "platform/widgets/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Korvane::Helper;
using platform::Color;
using platform::GameObject;

class Owner : public platform::Component {};

class HelperUiTaskTest : public ::testing::Test {
protected:
    // Declared before owner, because members are initialised in this order: the simulation has to
    // exist before the first GameObject is created, and it is destroyed after the other members.
    platform::Simulation sim{100};
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    int runs = 0;
    Helper::Action count = [this] { ++runs; };
};

TEST_F(HelperUiTaskTest, ScrollBarSnapWaitsThenMovesToTheEndInTimeForTheDistanceLeft) {
    struct Case {
        float start, delay, snapTime;
    };
    // The cases cover a partial distance, the whole distance, a start already at the end, and no
    // delay with no snap time. The last two leave nothing to move over time.
    for (const Case& c : {Case{0.5f, 1, 2}, Case{0, 0.5f, 1}, Case{0.8f, 0.2f, 3}, Case{1, 0.3f, 2},
                          Case{0.2f, 0, 0}}) {
        auto* scrollbar = GameObject::Create("Bar")->AddComponent<platform::Scrollbar>();
        scrollbar->SetValue(c.start);
        const platform::TaskHandle snap =
            Helper::ExecuteScrollBarSnap(*owner, *scrollbar, c.delay, c.snapTime);
        // snapTime is the time for the full range, so a snap takes only the share still left: from
        // 0.8 with a snapTime of 3 it is 0.2 * 3 = 0.6 s.
        const double moving = (1 - c.start) * c.snapTime;
        if (c.delay > 0) {
            sim.Simulate(c.delay - 0.05);
            EXPECT_FLOAT_EQ(scrollbar->value, c.start) << "still waiting " << c.start;
        }
        if (moving > 0.1) {
            // The 0.05 uses up the rest of the delay, so that exactly half the movement follows.
            // From 0.5 the bar should then stand at 0.5 + 0.5 / 2 = 0.75.
            sim.Simulate(0.05 + moving / 2);
            EXPECT_NEAR(scrollbar->value, c.start + (1 - c.start) / 2, 0.02f) << c.start;
            EXPECT_TRUE(owner->IsTaskRunning(snap));
        }
        // The extra 0.1 s covers frame rounding and, where nothing moves, the last 0.05 s of the
        // delay that the skipped block above did not use.
        sim.Simulate(moving / 2 + 0.1);
        EXPECT_FLOAT_EQ(scrollbar->value, 1) << c.start;
        EXPECT_FALSE(owner->IsTaskRunning(snap)) << c.start;
    }
}

TEST_F(HelperUiTaskTest, ScrollBarSnapEndsQuietlyWhenTheScrollbarGoes) {
    auto* scrollbar = GameObject::Create("Bar")->AddComponent<platform::Scrollbar>();
    const platform::TaskHandle snap = Helper::ExecuteScrollBarSnap(*owner, *scrollbar, 0.1f, 2);
    sim.Simulate(0.5);
    // The task belongs to the owner, which stays alive, so destroying the scrollbar does not end
    // the task by itself; it has to notice the loss on a later frame.
    GameObject::Destroy(&scrollbar->gameObject());
    sim.Simulate(0.2);
    EXPECT_FALSE(owner->IsTaskRunning(snap));
}

// Which colour a fade changes, given the components its object has.
TEST_F(HelperUiTaskTest, SmoothFadeChangesTheFirstOfImageMeshAndTextThenRunsItsActions) {
    // Bit values, so has can combine several components while faded names the single one expected
    // to change.
    enum Has { IMAGE = 1, MESH = 2, TEXT = 4 };
    struct Case {
        int has;
        int faded;
    };
    const Color from{1, 1, 1, 1}, to{0, 0.5f, 1, 0};
    for (const Case& c : {Case{IMAGE, IMAGE}, Case{MESH, MESH}, Case{TEXT, TEXT},
                          Case{IMAGE | MESH | TEXT, IMAGE}, Case{MESH | TEXT, MESH}}) {
        GameObject* object = GameObject::Create("Faded");
        // Keeps the address of every colour on the object, so that the components which must stay
        // untouched are checked along with the faded one.
        std::vector<std::pair<int, Color*>> colors;
        if (c.has & IMAGE)
            colors.emplace_back(IMAGE, &object->AddComponent<platform::Image>()->color);
        if (c.has & MESH)
            colors.emplace_back(MESH, &object->AddComponent<platform::MeshRenderer>()->color);
        if (c.has & TEXT) colors.emplace_back(TEXT, &object->AddComponent<platform::Text>()->color);
        for (auto& [kind, color] : colors)
            *color = from;
        runs = 0;
        owner->StartTask(Helper::SmoothFade(*object, to, 1, {count, count}));
        sim.Simulate(0.5);
        for (auto& [kind, color] : colors) {
            // Halfway from {1, 1, 1, 1} to {0, 0.5, 1, 0} each channel is the mean of both ends,
            // which gives {0.5, 0.75, 1, 0.5}.
            const Color expected = kind == c.faded ? Color{0.5f, 0.75f, 1, 0.5f} : from;
            EXPECT_NEAR(color->r, expected.r, 0.02f) << c.has << " " << kind;
            EXPECT_NEAR(color->a, expected.a, 0.02f) << c.has << " " << kind;
        }
        EXPECT_EQ(runs, 0);
        // Brings the total to 1.05 s, just past the 1 s fade. The colour must now equal the target
        // exactly, and the action passed twice must have run twice.
        sim.Simulate(0.55);
        for (auto& [kind, color] : colors)
            EXPECT_EQ(*color, kind == c.faded ? to : from) << c.has << " " << kind;
        EXPECT_EQ(runs, 2);
    }
}

TEST_F(HelperUiTaskTest, SmoothFadeWithoutAnythingToFadeSaysSoAndRunsNothing) {
    platform::ScopedLogCapture log;
    GameObject* bare = GameObject::Create("Bare");
    const platform::TaskHandle fade =
        owner->StartTask(Helper::SmoothFade(*bare, Color::Black(), 1, {count}));
    // Nothing has been simulated yet, so the task must already have ended, and logged its message,
    // while it was being started.
    EXPECT_FALSE(owner->IsTaskRunning(fade));
    EXPECT_TRUE(log->Contains("Image/Sprite Rendere not found! Fade won't work."));
    sim.Simulate(2);
    EXPECT_EQ(runs, 0);
}

TEST_F(HelperUiTaskTest, CountToShowsWholeNumbersOnTheWayAndEndsOnTheTarget) {
    struct Case {
        int from, to;
        float duration;
        const char *prefix, *postFix, *last;
    };
    for (const Case& c :
         {Case{0, 250, 1, "Rs ", " won", "Rs 250 won"}, Case{10, 0, 0.5f, "", "s", "0s"},
          Case{-5, 5, 0.3f, "[", "]", "[5]"}, Case{7, 99, 0, "", "", "99"}}) {
        auto* text = GameObject::Create("Label")->AddComponent<platform::Text>();
        const platform::TaskHandle task =
            owner->StartTask(Helper::CountTo(*text, c.from, c.to, c.duration, c.prefix, c.postFix));
        std::vector<long> shown;
        const std::string prefix = c.prefix, postFix = c.postFix;
        // Samples the label once per frame. A task that ends as soon as it is started leaves shown
        // empty, so its elements are read only for the case that lasts a full second.
        while (owner->IsTaskRunning(task)) {
            const std::string& t = text->text;
            ASSERT_EQ(t.rfind(prefix, 0), 0u) << t;
            // Must come before the substr below: with a text shorter than the postfix the unsigned
            // subtraction would wrap around.
            ASSERT_GE(t.size(), prefix.size() + postFix.size());
            ASSERT_EQ(t.substr(t.size() - postFix.size()), postFix) << t;
            shown.push_back(
                std::stol(t.substr(prefix.size(), t.size() - prefix.size() - postFix.size())));
            sim.Step();
        }
        EXPECT_EQ(text->text, c.last);
        for (size_t i = 1; i < shown.size(); ++i)
            EXPECT_TRUE(c.to >= c.from ? shown[i] >= shown[i - 1] : shown[i] <= shown[i - 1])
                << "steps one way";
        if (c.duration >= 1) {
            EXPECT_EQ(shown.front(), c.from);
            // The middle sample lies near half the duration, so counting from 0 to 250 should show
            // about 125 there; this tells an even count from a late jump.
            EXPECT_NEAR(shown[shown.size() / 2], (c.from + c.to) / 2, 5);
        }
    }
}

TEST_F(HelperUiTaskTest, AnimationToggleAlternatesTheTwoClipsAndPlaysEach) {
    auto* animation = GameObject::Create("Door")->AddComponent<platform::Animation>();
    auto open = std::make_shared<platform::AnimationClip>();
    open->keys = {{0, {0, 0, 0}}, {1, {0, 5, 0}}};
    auto close = std::make_shared<platform::AnimationClip>();
    close->keys = {{0, {0, 5, 0}}, {1, {0, 0, 0}}};
    // The third round expects the first clip again, which shows that the toggle goes back and
    // forth instead of stopping at the second clip.
    const std::vector<std::shared_ptr<platform::AnimationClip>> expected{open, close, open};
    for (const auto& clip : expected) {
        ASSERT_TRUE(Helper::AnimationToggle(*animation, open, close));
        EXPECT_EQ(animation->clip, clip);
        EXPECT_TRUE(animation->isPlaying());
        // Slightly longer than the 1 s clips, so the door rests on the last key: y is 5 after open
        // and 0 after close.
        sim.Simulate(1.1);
        EXPECT_FLOAT_EQ(animation->transform().localPosition.y, clip == open ? 5 : 0);
    }
    animation->clip = nullptr;
    EXPECT_FALSE(Helper::AnimationToggle(*animation, nullptr, nullptr)) << "no clip to play";
}

}  // namespace
