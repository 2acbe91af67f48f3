#pragma once
// A callback list fired once when an animation reaches `time`.
#include <functional>
#include <vector>

namespace UISystem {

struct AnimationEvent {
    float time = 0;                            ///< seconds into the animation
    std::vector<std::function<void()>> Event;  ///< set up by the scene or by code
    bool isCalled = false;

    void Invoke() const {
        for (const auto& callback : Event)
            if (callback) callback();
    }
};

}  // namespace UISystem
