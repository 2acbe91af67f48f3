#pragma once
// Decides how long each frame lasts. Real: frames pace to the target frame rate on the wall
// clock. Fast (headless --fast): each frame is one nominal step with no wait, except while a
// network operation is in flight, when frames follow the wall clock so time-outs measure what a
// player would see.
#include <chrono>

namespace platform {

class FrameClock {
public:
    enum class Mode { Real, Fast };

    explicit FrameClock(Mode mode);

    /// Waits as the mode requires and returns the seconds the next frame advances.
    double NextFrame(int targetFrameRate);
    Mode mode() const { return clockMode; }

private:
    using Clock = std::chrono::steady_clock;
    Mode clockMode;
    Clock::time_point lastFrame;
};

}  // namespace platform
