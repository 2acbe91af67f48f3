#pragma once
// The host and port of a server base address ("https://api.example:8443/v1"), which the
// connectivity check probes. Plain value; an empty host means "no server configured".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ServerEndpoint {
    std::string host;   ///< name or address, IPv6 without brackets
    uint16_t port = 0;  ///< scheme default when the address gives none

    bool Valid() const { return !host.empty() && port != 0; }
    std::string ToString() const;

    /// Accepts http, https, ws and wss addresses; nothing for any other text.
    static std::optional<ServerEndpoint> FromUrl(std::string_view url);
    /// The server base address of the build settings: `stagingBaseUrl` when `useStaginAPI` is
    /// on, else `productionBaseUrl`.
    static std::optional<ServerEndpoint> FromBuildSettings();
};

}  // namespace platform
