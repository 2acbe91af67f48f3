#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KorvaneServer {

// The short-lived proof, handed out with a race request, that a player of this server may take
// (or take back) a seat in a race room. The room service checks it with the secret both share:
//   "v1.USER.ROOMCODE.ENTRY.EXPIRES.MAC", MAC = hex HMAC-SHA256(secret,
//   "korvane-join-ticket|v1.USER.ROOMCODE.ENTRY.EXPIRES"), EXPIRES in Unix seconds (wall clock).
struct JoinTicket {
    std::int64_t userId = 0;
    std::string roomCode;  ///< the code issued with it (letters and digits only)
    std::int64_t bettingId = 0;
    std::int64_t expiresAt = 0;  ///< Unix seconds

    std::string Sign(std::string_view secret) const;
    /// The ticket when `text` is well formed and signed with `secret` (expiry not checked).
    static std::optional<JoinTicket> Read(std::string_view text, std::string_view secret);
};

}  // namespace KorvaneServer
