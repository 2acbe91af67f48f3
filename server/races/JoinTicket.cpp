/*
 * Writes and reads join tickets as six fields separated by dots, the last being a MAC over the
 * first five. Read recomputes the MAC over the text as received, and converts the numbers only
 * once it matches.
 */
#include "server/races/JoinTicket.h"

#include "server/core/Crypto.h"

#include <charconv>
#include <vector>

namespace KorvaneServer {
namespace {

// Part of the MAC input but not of the ticket, so a MAC made with the same secret for another use
// does not pass as a ticket.
constexpr std::string_view PURPOSE = "korvane-join-ticket|";
constexpr std::string_view VERSION = "v1";

std::optional<std::int64_t> Number(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses trailing characters ("12x"), empty text, overflow and negative numbers.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

bool IsCode(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (const char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

}  // namespace

std::string JoinTicket::Sign(std::string_view secret) const {
    const std::string body = std::string(VERSION) + "." + std::to_string(userId) + "." + roomCode +
                             "." + std::to_string(bettingId) + "." + std::to_string(expiresAt);
    return body + "." + Crypto::HmacSha256Hex(secret, std::string(PURPOSE) + body);
}

std::optional<JoinTicket> JoinTicket::Read(std::string_view text, std::string_view secret) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    // Stops at seven parts, enough to show there are too many without splitting a long input to
    // its end.
    while (parts.size() < 7) {
        const std::size_t dot = text.find('.', from);
        parts.push_back(text.substr(from, dot == std::string_view::npos ? dot : dot - from));
        if (dot == std::string_view::npos) break;
        from = dot + 1;
    }
    if (parts.size() != 6 || parts[0] != VERSION || !IsCode(parts[2])) return std::nullopt;
    // Drops the MAC and its dot: "v1.7.AB.3.90" plus a dot and 64 hex digits is 77 characters, and
    // 77 - 64 - 1 leaves the 12 that were signed.
    const std::string_view body = text.substr(0, text.size() - parts[5].size() - 1);
    const std::string mac = Crypto::HmacSha256Hex(secret, std::string(PURPOSE) + std::string(body));
    if (!Crypto::ConstantTimeEquals(mac, parts[5])) return std::nullopt;
    const auto user = Number(parts[1]), entry = Number(parts[3]), expires = Number(parts[4]);
    if (!user || !entry || !expires) return std::nullopt;
    return JoinTicket{*user, std::string(parts[2]), *entry, *expires};
}

}  // namespace KorvaneServer
