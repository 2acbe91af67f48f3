/*
 * Paces frames by sleeping until one nominal step after the last frame, then reporting the time
 * that really passed. The next due time counts from the actual wake-up, so a late frame is not
 * made up by shorter ones.
 */
#include "platform/engine/FrameClock.h"

#include "platform/engine/NetworkActivity.h"

#include <algorithm>
#include <thread>

namespace platform {

FrameClock::Wall FrameClock::SystemWall() {
    return {[] { return Clock::now(); },
            [](Clock::time_point t) { std::this_thread::sleep_until(t); }};
}

FrameClock::FrameClock(Mode mode, Wall wallClock)
    : clockMode(mode), wall(std::move(wallClock)), lastFrame(wall.now()) {}

double FrameClock::NextFrame(int targetFrameRate) {
    // Zero or negative rates mean 60, a step of about 16.7 ms.
    const double nominal = 1.0 / std::clamp(targetFrameRate <= 0 ? 60 : targetFrameRate, 1, 1000);
    const bool followWall = clockMode == Mode::Real || NetworkActivity::InFlight() > 0;
    if (!followWall) {
        // Keeps the unpaced stretch out of the first elapsed time once frames follow the wall
        // clock.
        lastFrame = wall.now();
        return nominal;
    }
    const auto due = lastFrame + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(nominal));
    if (wall.now() < due) wall.sleepUntil(due);
    const Clock::time_point now = wall.now();
    const double elapsed = std::chrono::duration<double>(now - lastFrame).count();
    lastFrame = now;
    return elapsed;
}

}  // namespace platform
