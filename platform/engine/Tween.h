#pragma once
// A minimal tween: moves a value (float, Vector2, Vector3, Color, anything with a + (b - a) * t)
// from one value to another over seconds of scaled frame time, shaped by an easing function.
// The tween is a task of the owning component, so stopping the handle or destroying the owner
// cancels it; a cancelled tween never calls its completion.
#include "platform/engine/Awaitables.h"
#include "platform/engine/Component.h"
#include "platform/engine/Time.h"

#include <functional>
#include <utility>

namespace platform {

class Tween {
public:
    using Easing = std::function<float(float)>;  ///< 0..1 in, eased value out

    static float Linear(float t);
    static float EaseInQuad(float t);
    static float EaseOutQuad(float t);
    static float EaseInOutQuad(float t);  ///< smoothstep
    /// Bounces off the start, then settles at the end with bounces: a falling, landing object.
    static float EaseInOutBounce(float t);

    template <typename T>
    struct Options {
        Easing easing = &Tween::Linear;
        std::function<void()> onComplete;  ///< after the last value of the last loop
        int loops = 1;                     ///< plays from `from` again; 0 or less: forever
    };

    /// Applies `from` at once, then one eased value per frame; the last frame applies `to`.
    template <typename T>
    static TaskHandle To(Component& owner, T from, T to, float seconds,
                         std::function<void(const T&)> apply, Options<T> options = {}) {
        return owner.StartTask(Run<T>(from, to, seconds, std::move(apply), std::move(options)));
    }
    /// Cancels a tween of `owner`; an empty or finished handle is fine.
    static void Cancel(Component& owner, TaskHandle& handle) { owner.StopTask(handle); }

private:
    static constexpr float END_TOLERANCE = 1e-4f;  ///< fraction of the length

    template <typename T>
    static Task<void> Run(T from, T to, float seconds, std::function<void(const T&)> apply,
                          Options<T> options) {
        const Easing ease = options.easing ? options.easing : Easing(&Tween::Linear);
        for (int loop = 0; options.loops <= 0 || loop < options.loops; ++loop) {
            float elapsed = 0;
            apply(from);
            float t = seconds > 0 ? 0.0f : 1.0f;
            while (t < 1) {
                co_await NextFrame{};
                elapsed += Time::DeltaTime();
                t = elapsed / seconds;
                // Summed frame times fall a rounding short of the length: snap to the end.
                if (t >= 1 - END_TOLERANCE) t = 1;
                apply(from + (to - from) * ease(t));
            }
            if (seconds <= 0) apply(to);
            // A zero-length endless tween would spin inside one frame.
            if (options.loops <= 0 && seconds <= 0) co_await NextFrame{};
        }
        if (options.onComplete) options.onComplete();
    }
};

}  // namespace platform
