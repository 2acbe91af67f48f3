/*
 * Brings up the HTTP client, the room client and the game content for one run, and takes the
 * clients down again in the destructor. The room client is created only when the configured
 * address parses; otherwise an error is logged and the program goes on without it.
 */
#include "app/ProgramServices.h"

#include "content/GameContent.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/rooms/ColyseusBackend.h"
#include "platform/rooms/RoomClient.h"

#include <charconv>
#include <string>

namespace Korvane::App {

std::optional<RoomServiceAddress> ParseRoomServiceAddress(std::string_view address) {
    constexpr std::string_view SCHEME = "ws://";
    if (!address.starts_with(SCHEME)) return std::nullopt;
    std::string_view rest = address.substr(SCHEME.size());
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    const size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view host = rest.substr(0, colon);
    const std::string_view portText = rest.substr(colon + 1);
    if (host.find('/') != std::string_view::npos) return std::nullopt;
    unsigned port = 0;
    const auto [end, error] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The digits must fill the whole rest: "2567/x" stops at the slash and fails, as do an empty
    // port, 0 and 70000.
    if (error != std::errc{} || end != portText.data() + portText.size() || port == 0 ||
        port > 65535)
        return std::nullopt;
    return RoomServiceAddress{std::string(host), static_cast<uint16_t>(port)};
}

ProgramServices::ProgramServices(platform::Engine& engine)
    : http(std::make_unique<platform::HttpClient>(engine)) {
    platform::HttpClient::SetCurrent(http.get());
    const std::string address = platform::BuildSettings::GetString("roomServiceAddress");
    if (auto parsed = ParseRoomServiceAddress(address)) {
        platform::ColyseusBackend::Settings settings;
        settings.host = parsed->host;
        settings.port = parsed->port;
        rooms = std::make_unique<platform::RoomClient>(
            engine, std::make_unique<platform::ColyseusBackend>(settings));
        platform::RoomClient::SetCurrent(rooms.get());
    } else {
        platform::Log::Error("room service address '{}' is not ws://host:port; races are off",
                             address);
    }
    GameContent::Ensure();
}

// A client is deregistered only while it is still the current one, so a later replacement is left
// alone. The room client goes first, while the HTTP client is still alive; `http` itself is
// destroyed after this body.
ProgramServices::~ProgramServices() {
    if (rooms && platform::RoomClient::Current() == rooms.get())
        platform::RoomClient::SetCurrent(nullptr);
    rooms.reset();
    if (platform::HttpClient::Current() == http.get()) platform::HttpClient::SetCurrent(nullptr);
}

}  // namespace Korvane::App
