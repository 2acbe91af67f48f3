#pragma once
// A callback list fired once when an animation reaches `time`. A scene writes the list as
// calls ({"target", "method", "argument"}); the component that holds the event turns them
// into callbacks when it is created (AnimationEventMethods::Bind). Code may add callbacks too.
#include "ui/animations/AnimationEventCall.h"

#include <functional>
#include <vector>

namespace UISystem {

struct AnimationEvent {
    float time = 0;                            ///< seconds into the animation
    std::vector<std::function<void()>> Event;  ///< the callbacks, in order
    bool isCalled = false;
    std::vector<AnimationEventCall> calls;  ///< as the scene writes them

    void Invoke() const {
        for (const auto& callback : Event)
            if (callback) callback();
    }
};

}  // namespace UISystem
