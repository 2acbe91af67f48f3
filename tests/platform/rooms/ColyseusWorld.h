#pragma once
// Test world for the contract suite: room clients over the network to the real room service,
// started once per suite. The engine is ticked with the wall clock's frame times, pumping until
// a condition holds or a bounded wait runs out.
#include "RoomServiceProcess.h"
#include "platform/engine/Engine.h"
#include "platform/rooms/ColyseusBackend.h"
#include "platform/rooms/RoomClient.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace platform::test {

/// Ticks `engine` on the wall clock until `done` holds or `maxSeconds` pass.
inline bool PumpRealtime(Engine& engine, const std::function<bool()>& done, double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    while (true) {
        if (done()) return true;
        const auto now = Clock::now();
        if (std::chrono::duration<double>(now - start).count() >= maxSeconds) return false;
        engine.Tick(std::chrono::duration<double>(now - last).count());
        last = now;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

class ColyseusWorld {
public:
    static constexpr const char* NAME = "ColyseusIntegration";
    static void SetUpSuite() { Service() = RoomServiceProcess::Start(); }
    static void TearDownSuite() {
        if (Service()) Service()->Stop();
        Service().reset();
    }
    static std::optional<std::string> Unavailable() {
        if (Service()) return std::nullopt;
        return "the room service did not start (it needs node and npm ci in rooms/)";
    }

    /// The suite's service (SetUpSuite started it).
    static uint16_t ServicePort() { return Service() ? Service()->Port() : 0; }

    Engine& engine() { return eng; }
    std::unique_ptr<RoomClient> NewClient() {
        ColyseusBackend::Settings settings;
        settings.port = Service()->Port();
        return std::make_unique<RoomClient>(eng, std::make_unique<ColyseusBackend>(settings));
    }
    bool PumpUntil(const std::function<bool()>& done, double maxSeconds) {
        return PumpRealtime(eng, done, maxSeconds);
    }
    void PumpFor(double seconds) {
        PumpRealtime(
            eng, [] { return false; }, seconds);
    }
    /// Long enough on loopback for anything sent to have arrived.
    void Settle() { PumpFor(0.2); }

private:
    static std::unique_ptr<RoomServiceProcess>& Service() {
        static std::unique_ptr<RoomServiceProcess> service;
        return service;
    }
    Engine eng;
};

}  // namespace platform::test
