#pragma once
// Decides how long each frame lasts. Real: frames pace to the target frame rate on the wall
// clock. Fast (headless --fast): each frame is one nominal step with no wait, except while a
// network operation is in flight, when frames follow the wall clock so time-outs measure what a
// player would see.
#include <chrono>
#include <functional>

namespace platform {

class FrameClock {
public:
    enum class Mode { Real, Fast };

    using Clock = std::chrono::steady_clock;
    /// The wall clock it reads and sleeps on; tests give a simulated one.
    struct Wall {
        std::function<Clock::time_point()> now;
        std::function<void(Clock::time_point)> sleepUntil;
    };
    static Wall SystemWall();

    explicit FrameClock(Mode mode, Wall wall = SystemWall());

    /// Waits as the mode requires and returns the seconds the next frame advances.
    double NextFrame(int targetFrameRate);
    Mode mode() const { return clockMode; }

private:
    Mode clockMode;
    Wall wall;
    Clock::time_point lastFrame;
};

}  // namespace platform
