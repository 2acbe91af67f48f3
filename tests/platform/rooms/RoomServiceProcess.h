#pragma once
// Test helper: the room service of rooms/ as a child process on a free loopback port
// (`node rooms/server.mjs --port 0`) of the source tree the tests were built from. Stopped by
// its pid when destroyed.
#include "ChildProcess.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

namespace platform::test {

class RoomServiceProcess {
public:
    static std::filesystem::path RoomsDir() {
        return std::filesystem::path(KORVANE_SOURCE_TREE) / "rooms";
    }

    /// On `port` (0: a free one). Empty when node or the service's packages are missing, or it
    /// did not start in time.
    static std::unique_ptr<RoomServiceProcess> Start(uint16_t port = 0) {
        const auto dir = RoomsDir();
        if (!std::filesystem::exists(dir / "node_modules" / "@colyseus" / "core")) return nullptr;
        auto child = ChildProcess::Spawn({"node", (dir / "server.mjs").string(), "--port",
                                          std::to_string(port), "--host", "127.0.0.1"});
        if (!child) return nullptr;
        auto line = child->ReadLine(std::chrono::seconds(15));
        // The one line it prints when it listens names the port (test code, trusted input).
        std::smatch m;
        static const std::regex listening(R"(listening on ws://127\.0\.0\.1:(\d+))");
        if (!line || !std::regex_search(*line, m, listening)) return nullptr;
        return std::unique_ptr<RoomServiceProcess>(
            new RoomServiceProcess(std::move(child), static_cast<uint16_t>(std::stoi(m[1]))));
    }

    uint16_t Port() const { return port; }
    pid_t Pid() const { return child->Pid(); }
    /// SIGTERM; the service closes its rooms and exits with 0.
    int Stop() { return child->Stop(); }

private:
    RoomServiceProcess(std::unique_ptr<ChildProcess> c, uint16_t p)
        : child(std::move(c)), port(p) {}
    std::unique_ptr<ChildProcess> child;
    uint16_t port;
};

}  // namespace platform::test
