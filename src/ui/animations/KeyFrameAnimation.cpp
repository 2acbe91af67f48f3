/*
 * Plays a list of key frames on one widget as a closed loop of legs, each leg blending from the
 * frame at lastTargetIndex to the one at currentTargetIndex. The percentage handed in goes only to
 * the base class; progress comes from currentTime, which grows by the fixed time step, measured
 * against currentDuration. The start and end hooks pose the widget on the first and last frame.
 * Recording works the other way and stores the widget's present pose as a frame.
 */
#include "ui/animations/KeyFrameAnimation.h"

#include "platform/engine/Quaternion.h"
#include "platform/engine/Time.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/RectTransform.h"
#include "ui/animations/KeyFrameField.h"

namespace UISystem {

void KeyFrameAnimation::Apply(const KeyFrame& frame) {
    if (rectTransform) rectTransform->anchoredPosition = {frame.Position.x, frame.Position.y};
    transform().localScale = frame.Scale;
    transform().localRotation = platform::Quaternion::Euler(0, 0, frame.Rotation);
}

// Without a rectTransform the position keeps KeyFrame's default; z is stored as 0 because playback
// uses only x and y.
KeyFrame KeyFrameAnimation::Capture() const {
    KeyFrame frame;
    if (rectTransform)
        frame.Position = {rectTransform->anchoredPosition.x, rectTransform->anchoredPosition.y, 0};
    frame.Scale = transform().localScale;
    frame.Rotation = platform::RectTransform::ViewAxisDegrees(transform().localRotation);
    return frame;
}

void KeyFrameAnimation::Record() {
    keyFrames.push_back(Capture());
}

// A negative index is dropped before the cast to size_t would turn it into a huge one. An index
// past the end appends without leaving a gap: with 3 frames, index 7 stores frame 3.
void KeyFrameAnimation::RecordOnIndex() {
    if (index < 0) return;
    const auto at = static_cast<size_t>(index);
    if (at < keyFrames.size())
        keyFrames[at] = Capture();
    else
        keyFrames.push_back(Capture());
}

void KeyFrameAnimation::OnAnimationStarted() {
    Animatable::OnAnimationStarted();
    currentTargetIndex = 1;
    lastTargetIndex = 0;
    if (keyFrames.empty()) return;
    currentDuration = keyFrames.front().time;
    Apply(keyFrames.front());
}

void KeyFrameAnimation::OnAnimationEnded() {
    Animatable::OnAnimationEnded();
    currentTargetIndex = 1;
    lastTargetIndex = 0;
    if (keyFrames.empty()) return;
    currentDuration = keyFrames.back().time;
    Apply(keyFrames.back());
}

void KeyFrameAnimation::OnAnimationRunning(float percentage) {
    Animatable::OnAnimationRunning(percentage);
    const int count = static_cast<int>(keyFrames.size());
    if (count < 2) return;
    // The test sees the time before this step is added, so a leg's last step can pass its end:
    // with a duration of 0.1 and steps of 0.04, u runs 0.4, 0.8, 1.2.
    if (currentTime <= currentDuration) {
        currentTime += platform::Time::FixedDeltaTime();
        const KeyFrame& from = keyFrames[static_cast<size_t>(lastTargetIndex % count)];
        const KeyFrame& to = keyFrames[static_cast<size_t>(currentTargetIndex % count)];
        const float u = currentDuration > 0 ? currentTime / currentDuration : 1.0f;
        const float t = from.curve(u);
        const platform::Vector3 position =
            platform::Vector3::LerpUnclamped(from.Position, to.Position, t);
        if (rectTransform) rectTransform->anchoredPosition = {position.x, position.y};
        transform().localScale = platform::Vector3::LerpUnclamped(from.Scale, to.Scale, t);
        transform().localRotation = platform::Quaternion::Euler(0, 0, to.Rotation * curve(u));
        return;
    }
    // This call only switches legs and leaves the pose alone. With 3 frames the pairs run 0-1,
    // 1-2, 2-0.
    currentTargetIndex = (currentTargetIndex + 1) % count;
    lastTargetIndex = (lastTargetIndex + 1) % count;
    currentTime = 0;
}

}  // namespace UISystem

KV_REGISTER_COMPONENT_AS(UISystem::KeyFrameAnimation, KeyFrameAnimation,
                         UISystem::Animatable::Fields(f),
                         f.Field("keyFrames", &UISystem::KeyFrameAnimation::keyFrames),
                         f.Field("index", &UISystem::KeyFrameAnimation::index));
