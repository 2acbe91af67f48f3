#pragma once
// Test world for the contract suite: room clients on one in-process service, advanced in
// simulated time.
#include "platform/engine/Simulation.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/RoomClient.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::test {

class LoopbackWorld {
public:
    static constexpr const char* NAME = "Loopback";
    static void SetUpSuite() {}
    static void TearDownSuite() {}
    static std::optional<std::string> Unavailable() { return std::nullopt; }

    LoopbackWorld() : service(sim.engine()) {}

    Engine& engine() { return sim.engine(); }
    std::unique_ptr<RoomClient> NewClient() {
        return std::make_unique<RoomClient>(sim.engine(),
                                            std::make_unique<LoopbackBackend>(service));
    }
    bool PumpUntil(const std::function<bool()>& done, double maxSeconds) {
        return sim.SimulateUntil(done, maxSeconds);
    }
    void PumpFor(double seconds) { sim.Simulate(seconds); }
    /// Long enough for anything sent to have arrived.
    void Settle() { sim.Step(3); }

    Simulation sim;
    LoopbackService service;
};

}  // namespace platform::test
