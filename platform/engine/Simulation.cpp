/*
 * Advances an engine in ticks of one constant length, so simulated time follows the number of
 * ticks rather than a clock.
 */
#include "platform/engine/Simulation.h"

#include <cmath>

namespace platform {

Simulation::Simulation(int framesPerSecond)
    : owned(std::make_unique<Engine>()), driven(owned.get()), frameSeconds(1.0 / framesPerSecond) {}

Simulation::Simulation(Engine& engine, int framesPerSecond)
    : driven(&engine), frameSeconds(1.0 / framesPerSecond) {}

void Simulation::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        driven->Tick(frameSeconds);
}

void Simulation::Simulate(double seconds) {
    // The 1e-9 keeps rounding from adding a frame: a quotient a hair above 30 gives 30, while 30.6
    // gives 31.
    const auto frames = static_cast<int>(std::ceil(seconds / frameSeconds - 1e-9));
    Step(frames);
}

bool Simulation::SimulateUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = driven->time.unscaledTime + maxSeconds;
    // The condition is tested before the limit, so turning true on the last frame still counts.
    while (!done()) {
        if (driven->time.unscaledTime >= end - 1e-9) return false;
        driven->Tick(frameSeconds);
    }
    return true;
}

}  // namespace platform
