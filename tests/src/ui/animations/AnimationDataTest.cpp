// Animations written as scene data: the sample popup's layout (data/ui/SamplePopup.json) with
// its animator, element animations, overlay fades, event and key frames, run in simulated
// time; the loader's checks of events and key frames; the event targets of every layout.
#include "core/GameComponents.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Time.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/PrefabLibrary.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "src/ui/UiSampleFixture.h"
#include "ui/animations/AnimationEventMethods.h"
#include "ui/animations/KeyFrameAnimation.h"
#include "ui/animations/UIAnimator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Korvane::UI::test {
namespace {

using platform::GameObject;

// Expected alphas come from these closed forms and not from the curve class, so a wrong preset
// shows up in the popup tests too. At 0.5 this one gives 0.75 and EaseIn gives 0.25.
float EaseOut(float x) {
    return 1 - (1 - x) * (1 - x);
}
float EaseIn(float x) {
    return x * x;
}

// Collects the parts of the sample popup that its animations change: the group's alpha, the
// content's scale, the overlay's colour and the underline's key frames. The pointers are borrowed
// from the fixture's scene.
class SamplePopupAnimationTest : public UiSampleFixture {
protected:
    platform::CanvasGroup* group = nullptr;
    platform::Transform* content = nullptr;
    platform::Image* overlay = nullptr;
    UISystem::KeyFrameAnimation* underline = nullptr;
    float step = 0;  ///< seconds an animation advances per frame

    void SetUp() override {
        UiSampleFixture::SetUp();
        group = setting->canvasGroup;
        content = &setting->content->transform();
        overlay = setting->overlay->GetComponent<platform::Image>();
        auto found =
            driver.Get<UISystem::KeyFrameAnimation>("SettingPopup/Content/Header/Underline");
        ASSERT_TRUE(found) << found.Error();
        underline = found.Value();
        ASSERT_TRUE(group && overlay && setting->uiAnimator);
        // Animations advance by one fixed step per frame, whatever the frame time, so expected
        // progress has to be computed from this value.
        step = platform::Time::FixedDeltaTime();
    }
    // Turns a count of stepped frames into animation time: 6 frames of 0.02 s are 0.12 s.
    float Elapsed(int frames) const { return static_cast<float>(frames) * step; }
};

TEST_F(SamplePopupAnimationTest, ShowScalesAndFadesInAndFiresItsEventAtItsTime) {
    // The 0.25 s used in the rest of this test comes from the layout. If the layout changes, this
    // assertion fails first and explains the later mismatches.
    ASSERT_FLOAT_EQ(setting->uiAnimator->animationTime, 0.25f);
    setting->Show(home, true);
    EXPECT_TRUE(setting->canvas->enabled());
    // Show applies the first frame within the call, so the popup is transparent and at its
    // starting scale before any step. Otherwise it would be drawn once at its old values.
    EXPECT_NEAR(group->alpha, 0, 1e-4);
    EXPECT_NEAR(content->localScale.x, 0.85f, 1e-4);
    EXPECT_NEAR(overlay->color.a, 0, 1e-4);

    float widest = 0;
    bool firedEarly = false;
    int frames = 0;
    // The bound looks one frame ahead so that no step runs past the end. With steps of 0.02 s the
    // loop makes 12 passes, up to 0.24 s, where t is 0.96 and the expected alpha about 0.998.
    for (; Elapsed(frames + 1) <= 0.25f; ++frames) {
        sim.Step();
        const float t = Elapsed(frames + 1) / 0.25f;
        EXPECT_NEAR(group->alpha, EaseOut(t), 1e-3) << "frame " << frames + 1;
        widest = std::max(widest, content->localScale.x);
        // The event at 0.15 s starts the underline's key frames, not before.
        if (Elapsed(frames + 1) < 0.15f - 1e-4f && underline->IsAnimating()) firedEarly = true;
        // The margins of 1e-4 leave a frame that falls on 0.15 s itself unjudged. With 0.02 s
        // steps, the underline must be still at 0.14 s and animating at 0.16 s.
        if (Elapsed(frames + 1) >= 0.15f + 1e-4f) {
            EXPECT_TRUE(underline->IsAnimating());
        }
    }
    EXPECT_FALSE(firedEarly);
    EXPECT_GT(widest, 1.0f) << "the show curve overshoots";
    EXPECT_GT(overlay->color.a, 0.5f);
    // Two more frames bring the time to 0.28 s, past the end, so the values must now be exact end
    // values and not merely close.
    sim.Step(2);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(content->localScale.x, 1);
    // The underline began only at 0.15 s, so it needs more time than the popup's own show; the
    // overlay's final alpha is checked after the same wait.
    sim.Simulate(0.5);
    EXPECT_FLOAT_EQ(overlay->color.a, 1);
    EXPECT_FALSE(underline->IsAnimating());
    EXPECT_FLOAT_EQ(underline->transform().localScale.x, 1) << "ends on its last key frame";
}

TEST_F(SamplePopupAnimationTest, HideFadesOutAndDisablesThePopupOnlyAfterItsAnimation) {
    setting->Show(home, true);
    sim.Simulate(0.5);
    setting->Hide();
    // Input and the active flag go at once, while the canvas waits for the animation. During a
    // hide, isActive is therefore no sign of whether the popup is still drawn.
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(setting->isActive());
    sim.Step(6);
    EXPECT_TRUE(setting->canvas->enabled()) << "still drawn while it fades";
    // Six frames are 0.12 s, so t is 0.48, EaseIn gives 0.2304 and the alpha should be near 0.77.
    EXPECT_NEAR(group->alpha, 1 - EaseIn(Elapsed(6) / 0.25f), 1e-3);
    EXPECT_LT(content->localScale.x, 1);
    // Together with the first six, these make 14 frames or 0.28 s, just past the hide's 0.25 s.
    sim.Step(8);
    EXPECT_FALSE(setting->canvas->enabled());
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // The hide leaves the scale at 0.9, which differs from the show's starting 0.85, so the checks
    // after the next Show prove that it resets the scale.
    EXPECT_FLOAT_EQ(content->localScale.x, 0.9f);
    // Shown again, it starts from its first frame.
    setting->Show(home, true);
    EXPECT_NEAR(content->localScale.x, 0.85f, 1e-4);
    EXPECT_NEAR(group->alpha, 0, 1e-4);
}

TEST_F(SamplePopupAnimationTest, ShowingDuringTheHideCompletesItAndPlaysTheShow) {
    setting->Show(home, true);
    sim.Simulate(0.5);
    setting->Hide();
    // Four frames are 0.08 s, well inside the hide, so the following Show has to deal with one
    // that is still running.
    sim.Step(4);
    setting->Show(home, true);
    EXPECT_TRUE(setting->canvas->enabled());
    EXPECT_TRUE(group->interactable);
    // This outlasts what was left of the hide. A hide that had not been ended would disable the
    // canvas or pull the alpha to 0 in this time.
    sim.Simulate(0.5);
    EXPECT_TRUE(setting->canvas->enabled());
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(content->localScale.x, 1);
}

/// A content folder in memory holding one template with the given UIAnimator events and
/// KeyFrameAnimation key frames.
std::string LoadError(const std::string& events, const std::string& keyFrames) {
    // Both arguments are spliced into the text unescaped, so each must be a complete JSON value.
    // The events sit on the root and the key frames on its child, and a case can thus break one
    // and leave the other valid.
    std::string text = R"({"name": "Popup", "components": [
          {"type": "UIAnimator", "animationEvents": )";
    text += events;
    text += R"(}],
        "children": [{"name": "Content", "components": [
          {"type": "RectTransform"},
          {"type": "KeyFrameAnimation", "keyFrames": )";
    text += keyFrames;
    text += "}]}]}";
    // The reader stands in for the disk and answers one path; nullopt means there is no such file.
    // It captures the text by reference, so the text has to outlive the library's use of it.
    platform::PrefabLibrary library([&](const std::string& path) -> std::optional<std::string> {
        if (path == "ui/Popup.json") return text;
        return std::nullopt;
    });
    auto loaded = library.Load("ui/Popup.json");
    // An empty string stands for a successful load, which is how the test tells the two outcomes
    // apart.
    return loaded ? std::string() : loaded.Error();
}

struct LoadCase {
    const char* name;
    const char* events;
    const char* keyFrames;
    const char* error;  ///< part of the message; empty: loads
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LoadCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

class AnimationDataLoadTest : public ::testing::TestWithParam<LoadCase> {
protected:
    // The component types named in the JSON must be registered before loading. SetUp runs for
    // every case, so registration has to tolerate being repeated.
    void SetUp() override {
        platform::RegisterPlatformComponents();
        RegisterGameComponents();
    }
};

TEST_P(AnimationDataLoadTest, EventsAndKeyFramesAreChecked) {
    const LoadCase& c = GetParam();
    const std::string error = LoadError(c.events, c.keyFrames);
    // Only a part of the message is compared, so the text around it, such as a path, may change
    // without breaking the cases.
    if (std::string_view(c.error).empty())
        EXPECT_EQ(error, "");
    else
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
}

// A key frame list that loads, used by the event cases so that an error can come only from the
// events.
constexpr const char* FRAMES = R"([{"Position": [0, 1, 0], "time": 0.2, "curve": "easeIn"}])";

// Each failing case holds a single mistake, and the expected text names it. The valid case shows
// what is optional: an event call without a target, a curve given as points, and an empty key
// frame. Case names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationDataLoadTest,
    ::testing::Values(
        LoadCase{"valid",
                 R"([{"time": 0.1, "Event": [{"target": "Content", "method": "SetActive",
                      "argument": false}, {"method": "StartAnimate"},
                      {"target": "Content", "method": "SetText", "argument": "go"}]}])",
                 R"([{"Position": [0, 1, 0], "Scale": [2, 2, 1], "Rotation": 90, "time": 0.2,
                      "curve": [[0, 0], [1, 1]]}, {}])",
                 ""},
        LoadCase{"unknownEventKey", R"([{"time": 0.1, "when": 2}])", FRAMES,
                 "unknown key \"when\""},
        LoadCase{"unknownMethod", R"([{"Event": [{"method": "Explode"}]}])", FRAMES,
                 "unknown method \"Explode\""},
        LoadCase{"missingMethod", R"([{"Event": [{"target": "Content"}]}])", FRAMES,
                 "missing key \"method\""},
        LoadCase{"missingArgument", R"([{"Event": [{"method": "SetActive"}]}])", FRAMES,
                 "takes an argument (true or false)"},
        LoadCase{"extraArgument", R"([{"Event": [{"method": "StartAnimate", "argument": 1}]}])",
                 FRAMES, "takes no argument"},
        LoadCase{"wrongArgumentKind", R"([{"Event": [{"method": "SetText", "argument": 3}]}])",
                 FRAMES, "expected a string, got an integer"},
        LoadCase{"pathUpwards", R"([{"Event": [{"target": "../Other", "method": "Press"}]}])",
                 FRAMES, "no \"..\""},
        LoadCase{"unknownKeyFrameKey", "[]", R"([{"Positon": [0, 0, 0]}])",
                 "unknown key \"Positon\""},
        LoadCase{"badKeyFrameCurve", "[]", R"([{"curve": "bouncy"}])", "unknown curve \"bouncy\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationDataTest, KeyFramesAndEventsReadFromAFileDriveTheWidget) {
    platform::RegisterPlatformComponents();
    RegisterGameComponents();
    platform::Simulation sim;
    const std::string text = R"({"name": "Popup", "components": [
          {"type": "Canvas"},
          {"type": "UIFade", "initialAlpha": 0, "targetAlpha": 1},
          {"type": "UIAnimator", "animationEvents": [
            {"time": 0, "Event": [{"target": "Content/Hint", "method": "SetActive",
                                   "argument": false}]}]}],
        "children": [{"name": "Content", "components": [
          {"type": "RectTransform"},
          {"type": "KeyFrameAnimation", "shouldAnimateWhenScreenIsShowed": false,
           "duration": 1,
           "keyFrames": [{"Position": [0, 0, 0], "time": 0.5},
                         {"Position": [100, 0, 0], "Scale": [2, 2, 1], "time": 0.5}]}],
          "children": [{"name": "Hint"}]}]})";
    platform::PrefabLibrary library([&](const std::string& path) -> std::optional<std::string> {
        return path == "ui/Popup.json" ? std::optional(text) : std::nullopt;
    });
    auto loaded = library.Load("ui/Popup.json");
    ASSERT_TRUE(loaded) << loaded.Error();
    GameObject* popup = platform::Instantiate(*loaded.Value());
    auto* animator = popup->GetComponent<UISystem::UIAnimator>();
    auto* frames = popup->transform()
                       .Find("Content")
                       ->gameObject()
                       .GetComponent<UISystem::KeyFrameAnimation>();
    ASSERT_TRUE(animator && frames);
    ASSERT_EQ(frames->keyFrames.size(), 2u);
    EXPECT_FLOAT_EQ(frames->keyFrames[1].Scale.x, 2);

    GameObject& hint = popup->transform().Find("Content/Hint")->gameObject();
    // This template has no BaseUI, so the test starts the animator directly.
    animator->StartShow();
    sim.Step();
    EXPECT_FALSE(hint.activeSelf()) << "the event at 0 s ran its call";

    frames->StartAnimate();
    // Thirteen frames are 0.26 s, about half of a 0.5 s leg from x 0 to 100. Even progress would
    // give x 52 and scale 1.52; the wide bounds leave room for the shape of the curve.
    sim.Step(13);  // a quarter second of fixed steps into the first leg
    EXPECT_GT(frames->rectTransform->anchoredPosition.x, 30);
    EXPECT_LT(frames->rectTransform->anchoredPosition.x, 70);
    EXPECT_GT(frames->transform().localScale.x, 1.3f);
}

TEST(AnimationDataTest, AnEventWhoseTargetIsGoneIsSkipped) {
    platform::Simulation sim;
    GameObject* owner = GameObject::Create("Owner");
    GameObject* target = GameObject::Create("Target", &owner->transform());
    std::vector<UISystem::AnimationEvent> events(1);
    events[0].calls.push_back({"Target", "SetActive", false});
    // Binding ties the calls, which hold only a path and a method name, to objects found from the
    // owner. It has to come before Invoke.
    UISystem::AnimationEventMethods::Bind(events, *owner);
    EXPECT_TRUE(UISystem::AnimationEventMethods::Unresolved(events, *owner).empty());
    events[0].Invoke();
    EXPECT_FALSE(target->activeSelf());
    GameObject::Destroy(target);
    // The step lets a destruction that waits for the end of the frame take effect. The events are
    // not bound again, so the last Invoke works with a call bound while its target still existed.
    sim.Step();
    EXPECT_EQ(UISystem::AnimationEventMethods::Unresolved(events, *owner),
              std::vector<std::string>{"Target"});
    events[0].Invoke();  // logged, nothing touched
}

TEST(AnimationDataTest, EveryEventOfTheLayoutsNamesAnObjectOfItsLayout) {
    platform::RegisterPlatformComponents();
    RegisterGameComponents();
    platform::Simulation sim;
    platform::PrefabLibrary library(platform::DataFolder::ContentRoot());
    size_t checked = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::DataFolder::ContentRoot() / "ui")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // A plain text search skips layouts without events, which saves loading and instantiating
        // them.
        if (text.str().find("animationEvents") == std::string::npos) continue;
        const std::string path = "ui/" + entry.path().filename().string();
        auto loaded = library.Load(path);
        ASSERT_TRUE(loaded) << loaded.Error();
        GameObject* root = platform::Instantiate(*loaded.Value());
        std::vector<GameObject*> objects{root};
        // The list grows while it is walked, adding the children of each visited object, so the
        // whole tree is covered. An index is needed because push_back can invalidate iterators.
        for (size_t i = 0; i < objects.size(); ++i) {
            for (size_t c = 0; c < objects[i]->transform().childCount(); ++c)
                objects.push_back(&objects[i]->transform().GetChild(c)->gameObject());
            // Events can sit on animators and on single widgets, and their paths start at the
            // object that carries them. That is why objects[i] is passed and not the root.
            for (auto* animator : objects[i]->GetComponents<UISystem::UIAnimator>())
                EXPECT_EQ(UISystem::AnimationEventMethods::Unresolved(animator->animationEvents,
                                                                      *objects[i]),
                          std::vector<std::string>{})
                    << path;
            for (auto* widget : objects[i]->GetComponents<UISystem::Animatable>())
                EXPECT_EQ(UISystem::AnimationEventMethods::Unresolved(widget->animationEvents,
                                                                      *objects[i]),
                          std::vector<std::string>{})
                    << path;
        }
        ++checked;
    }
    // Without this, an empty folder or a renamed key would let the test pass with nothing checked.
    EXPECT_GE(checked, 1u) << "the sample popup has an event";
}

}  // namespace
}  // namespace Korvane::UI::test
