#pragma once
// Test helper: an engine advanced frame by frame in simulated time, as fast as the CPU allows.
#include "platform/engine/Engine.h"

#include <functional>
#include <memory>

namespace platform {

class Simulation {
public:
    /// Owns a fresh engine.
    explicit Simulation(int framesPerSecond = 60);
    /// Drives an engine owned elsewhere.
    Simulation(Engine& engine, int framesPerSecond = 60);

    Engine& engine() { return *driven; }
    double FrameSeconds() const { return frameSeconds; }

    void Step(int frames = 1);
    /// Runs whole frames until at least `seconds` of unscaled time have passed.
    void Simulate(double seconds);
    /// Runs frames until `done` holds or `maxSeconds` pass; returns whether it held.
    bool SimulateUntil(const std::function<bool()>& done, double maxSeconds);

private:
    std::unique_ptr<Engine> owned;
    Engine* driven;
    double frameSeconds;
};

}  // namespace platform
