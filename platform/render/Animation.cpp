/*
 * Moves a clock through the clip and poses the transform from the keys around it. Play() and
 * OnUpdate() both write the pose through Apply(), which needs a clip, so each checks for one
 * first.
 */
#include "platform/render/Animation.h"

#include "platform/engine/FrameProfiler.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace platform {

bool Animation::Play() {
    playing = clip != nullptr;
    elapsed = 0;
    if (playing) Apply(0);
    return playing;
}

void Animation::OnUpdate() {
    KV_PROFILE_SCOPE("Animation::OnUpdate");
    if (!playing || !clip) return;
    elapsed += Time::DeltaTime();
    const float length = std::max(clip->length, 0.0f);
    if (elapsed >= length) {
        // fmod keeps the overshoot: 2.5 s into a 2 s clip resumes at 0.5. Zero length must not
        // reach it, as the result would be NaN.
        if (clip->loop && length > 0) {
            elapsed = std::fmod(elapsed, length);
        } else {
            elapsed = length;
            playing = false;
        }
    }
    Apply(elapsed);
}

void Animation::Apply(float at) {
    const auto& keys = clip->keys;
    if (keys.empty()) return;
    const auto next = std::find_if(keys.begin(), keys.end(),
                                   [at](const AnimationClip::Key& k) { return k.time > at; });
    const AnimationClip::Key& b = next == keys.end() ? keys.back() : *next;
    // Before the first key or past the last, both ends are one key, so span is 0 and that key's
    // pose holds.
    const AnimationClip::Key& a = next == keys.begin() ? b : *(next - 1);
    const float span = b.time - a.time;
    const float t = span > 0 ? (at - a.time) / span : 1.0f;
    Transform& moved = transform();
    moved.localPosition = Vector3::LerpUnclamped(a.localPosition, b.localPosition, t);
    // Angles blend per axis without wrapping: 350 to 10 turns back through 180.
    moved.SetLocalEulerAngles(Vector3::LerpUnclamped(a.localEulerAngles, b.localEulerAngles, t));
    moved.localScale = Vector3::LerpUnclamped(a.localScale, b.localScale, t);
}

}  // namespace platform
