#pragma once
// The long-lived platform services of one run of the client, installed as the program's
// current ones for as long as the object lives: the HTTPS client, the room-service client
// (connected later, when the game asks) and the game's content system.
#include "platform/engine/Engine.h"

#include <memory>
#include <optional>
#include <string_view>

namespace platform {
class HttpClient;
class RoomClient;
}  // namespace platform

namespace Korvane::App {

struct RoomServiceAddress {
    std::string host;
    uint16_t port = 0;
};

/// "ws://127.0.0.1:2567" -> host and port; nothing for anything else (wss, paths, no port).
std::optional<RoomServiceAddress> ParseRoomServiceAddress(std::string_view address);

class ProgramServices {
public:
    explicit ProgramServices(platform::Engine& engine);
    ~ProgramServices();
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;

private:
    std::unique_ptr<platform::HttpClient> http;
    std::unique_ptr<platform::RoomClient> rooms;
};

}  // namespace Korvane::App
