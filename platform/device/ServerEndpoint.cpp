/*
 * Splits a base address into a host and a port, and joins them back into "host:port" text. FromUrl
 * works from the left: the scheme fixes a default port, then the part before the first "/", "?" or
 * "#" loses its user info and is divided into host and port. A step that fails gives nothing, so a
 * caller does not see a half-filled endpoint. The build settings variant merely picks which
 * setting feeds the same parser.
 */
#include "platform/device/ServerEndpoint.h"

#include "platform/engine/BuildSettings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace platform {
namespace {

constexpr std::array<std::pair<std::string_view, uint16_t>, 4> SCHEME_PORTS{{
    {"http", 80},
    {"https", 443},
    {"ws", 80},
    {"wss", 443},
}};

// Compares a lowered copy, so "HTTPS" finds 443. A scheme outside the table, such as "ftp", gives
// nothing, which makes FromUrl refuse the address.
std::optional<uint16_t> DefaultPort(std::string_view scheme) {
    std::string lower(scheme);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [name, port] : SCHEME_PORTS)
        if (name == lower) return port;
    return std::nullopt;
}

std::optional<uint16_t> ParsePort(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "80a" stops at the "a" and is refused, as is a value
    // too big for unsigned.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (value == 0 || value > 65535) return std::nullopt;
    return static_cast<uint16_t>(value);
}

bool HostCharactersAllowed(std::string_view host) {
    return std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '.' || c == ':' || c == '_';
    });
}

}  // namespace

std::string ServerEndpoint::ToString() const {
    // A colon in the host is taken as IPv6; the brackets keep its colons apart from the port's, so
    // "::1" with 443 becomes "[::1]:443".
    const bool ipv6 = host.find(':') != std::string::npos;
    return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<ServerEndpoint> ServerEndpoint::FromUrl(std::string_view url) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    const std::optional<uint16_t> defaultPort = DefaultPort(url.substr(0, schemeEnd));
    if (!defaultPort) return std::nullopt;

    std::string_view authority = url.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // User info goes first, since its colon would be taken for the port's: "user:x@host:81" leaves
    // "host:81".
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);

    ServerEndpoint endpoint;
    std::string_view portText;
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // For "[::1]:8443" the bracket closes at index 4, so the host is the 3 characters "::1"
        // and the rest is ":8443".
        endpoint.host = std::string(authority.substr(1, close - 1));
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) return std::nullopt;
        if (!rest.empty()) portText = rest.substr(1);
        if (!rest.empty() && portText.empty()) return std::nullopt;
    } else {
        const size_t colon = authority.find(':');
        endpoint.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
            // "host:" with no digits is refused instead of getting the default port.
            if (portText.empty()) return std::nullopt;
        }
    }
    // An unbracketed "::1" ends here, because cutting at its first colon leaves an empty host.
    if (endpoint.host.empty() || !HostCharactersAllowed(endpoint.host)) return std::nullopt;

    endpoint.port = *defaultPort;
    if (!portText.empty()) {
        const std::optional<uint16_t> port = ParsePort(portText);
        if (!port) return std::nullopt;
        endpoint.port = *port;
    }
    return endpoint;
}

std::optional<ServerEndpoint> ServerEndpoint::FromBuildSettings() {
    const bool staging = BuildSettings::GetBool("useStaginAPI", false);
    return FromUrl(BuildSettings::GetString(staging ? "stagingBaseUrl" : "productionBaseUrl"));
}

}  // namespace platform
