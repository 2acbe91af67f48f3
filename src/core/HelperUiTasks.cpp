// The Helper tasks on widgets and animations: the scrollbar snap, the colour fade, the counting
// label and the two-clip toggle.
#include "core/Helper.h"

#include "platform/engine/Awaitables.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Animation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Scrollbar.h"
#include "platform/widgets/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Korvane {
namespace {

using platform::Color;

// Whether the component is still on its object (a destroyed one is gone from the list).
bool Alive(const platform::GameObject* object, const platform::Component* component) {
    // The existence check has to come first, because IsDestroyed reads the object. The component
    // pointer is only compared and never followed, so it may already point to a freed component.
    if (!platform::GameObject::Exists(object) || object->IsDestroyed()) return false;
    const auto& all = object->components();
    return std::any_of(all.begin(), all.end(),
                       [component](const auto& c) { return c.get() == component; });
}

// Calls step(t) with t from 0 towards 1 once a frame over `seconds` of scaled time, then
// step(1); false when `component` went away on the way.
template <typename Step>
platform::Task<bool> Over(const platform::Component& component, float seconds, Step step) {
    // Taken before the first wait: once the component is gone, it can no longer be asked for its
    // object.
    const platform::GameObject* object = &component.gameObject();
    float elapsed = 0;
    while (elapsed < seconds) {
        // Elapsed starts at 0, so the loop is entered only for a positive duration and this never
        // divides by zero. A duration of 0 or less goes straight to step(1).
        step(elapsed / seconds);
        co_await platform::NextFrame{};
        // Must stay directly after the wait: the component may have gone during the frame, and the
        // next step would write to it.
        if (!Alive(object, &component)) co_return false;
        elapsed += platform::Time::DeltaTime();
    }
    // The loop only passes values below 1, so the exact end needs its own call. One second at 0.4
    // seconds per frame gives 0, 0.4, 0.8 and then 1.
    step(1.0f);
    co_return true;
}

platform::Task<void> SnapScrollbar(platform::Scrollbar& scrollbar, float delay, float snapTime) {
    const platform::GameObject* object = &scrollbar.gameObject();
    co_await platform::WaitSeconds{delay};
    if (!Alive(object, &scrollbar)) co_return;
    // Read after the delay, so any scrolling done in the meantime counts as the starting point.
    const float from = scrollbar.value;
    // Scaling the time by the remaining distance keeps the speed the same from any start: from
    // 0.75 with a snapTime of 2 the move takes 0.5 seconds. From 1 the duration is 0 and the value
    // is set at once.
    co_await Over(scrollbar, (1 - from) * snapTime,
                  [&scrollbar, from](float t) { scrollbar.SetValue(from + (1 - from) * t); });
}

Color Lerp(Color a, Color b, float t) {
    return a + (b - a) * t;
}

}  // namespace

platform::TaskHandle Helper::ExecuteScrollBarSnap(platform::Component& owner,
                                                  platform::Scrollbar& scrollbar, float delay,
                                                  float snapTime) {
    return owner.StartTask(SnapScrollbar(scrollbar, delay, snapTime));
}

platform::Task<void> Helper::SmoothFade(platform::GameObject& object, Color toColor, float duration,
                                        std::vector<Action> actions) {
    // The two pointers are set together: color points into the component in target, and Over
    // watches that same component, so the colour is not written after its owner has gone.
    platform::Component* target = nullptr;
    Color* color = nullptr;
    if (auto* image = object.GetComponent<platform::Image>()) {
        target = image;
        color = &image->color;
    } else if (auto* mesh = object.GetComponent<platform::MeshRenderer>()) {
        target = mesh;
        color = &mesh->color;
    } else if (auto* text = object.GetComponent<platform::Text>()) {
        target = text;
        color = &text->color;
    }
    if (!target) {
        platform::Log::Error("Image/Sprite Rendere not found! Fade won't work.");
        co_return;
    }
    const Color from = *color;
    const auto faded = co_await Over(
        *target, duration, [color, from, toColor](float t) { *color = Lerp(from, toColor, t); });
    // The first test asks whether the wait gave a result at all, the second whether the fade
    // reached its end. If the component vanished on the way, the actions do not run.
    if (!faded || !faded.Value()) co_return;
    // Empty entries are skipped, since calling an empty std::function throws.
    for (const Action& action : actions)
        if (action) action();
}

platform::Task<void> Helper::CountTo(platform::Text& text, int from, int to, float duration,
                                     std::string prefix, std::string postFix) {
    // The references stay valid because prefix and postFix are parameters held in this coroutine's
    // frame, which lasts until the counting ends.
    const auto show = [&text, &prefix, &postFix](long long value) {
        text.SetText(fmt::format("{}{}{}", prefix, value, postFix));
    };
    const auto counted = co_await Over(text, duration, [&](float t) {
        // Computed in double: to - from could overflow an int, and a float cannot hold every large
        // int exactly. From 0 to 10, t = 0.37 gives 3.7 and shows 3.
        const double value = from + (static_cast<double>(to) - from) * t;
        show(static_cast<long long>(std::trunc(value)));
    });
    // Runs only if the text was still there at the end; otherwise show would write to a component
    // that has gone.
    if (counted && counted.Value()) show(to);
}

bool Helper::AnimationToggle(platform::Animation& animation,
                             std::shared_ptr<const platform::AnimationClip> clip1,
                             std::shared_ptr<const platform::AnimationClip> clip2) {
    // Clips are compared by identity, not content. When some third clip is set, the toggle starts
    // with clip1.
    animation.clip = animation.clip == clip1 ? std::move(clip2) : std::move(clip1);
    return animation.Play();
}

}  // namespace Korvane
