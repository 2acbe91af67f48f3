/*
 * Checks room options before a room is created. The tests run in a fixed order and the first one
 * that fails returns its message, so a caller learns of one problem at a time; an empty result
 * means all passed.
 */
#include "platform/rooms/RoomOptions.h"

#include "platform/rooms/RoomProtocol.h"

#include <fmt/format.h>

namespace platform {
namespace {

// Explicit ASCII ranges keep the result independent of the locale; bytes of multi-byte UTF-8
// characters match none of them.
bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

}  // namespace

std::optional<std::string> ValidateRoomOptions(const RoomOptions& options,
                                               const std::optional<std::string>& roomName) {
    using namespace rooms;
    // Both ends are allowed: 0 means no limit and 1000 passes, while 1001 is refused.
    if (options.maxPlayers < 0 || options.maxPlayers > limits::MAX_PLAYERS)
        return fmt::format("maxPlayers must be 0 to {}", limits::MAX_PLAYERS);
    if (options.playerTtl < -1) return std::string("playerTtl must be -1 or more");
    if (options.emptyRoomTtl < 0) return std::string("emptyRoomTtl must not be negative");
    if (options.lobbyKeys.size() > limits::MAX_LOBBY_KEYS)
        return fmt::format("at most {} lobby keys", limits::MAX_LOBBY_KEYS);
    // Sizes count bytes, not characters: 128 two-byte characters make 256 bytes and are refused.
    for (const std::string& key : options.lobbyKeys)
        if (key.empty() || key.size() > limits::MAX_KEY_BYTES)
            return fmt::format("lobby key \"{}\" must be 1 to {} bytes", key,
                               limits::MAX_KEY_BYTES);
    for (const auto& [key, value] : options.customProperties)
        if (key.empty() || key.size() > limits::MAX_KEY_BYTES)
            return fmt::format("property key \"{}\" must be 1 to {} bytes", key,
                               limits::MAX_KEY_BYTES);
    if (options.customProperties.size() > limits::MAX_PROPS)
        return fmt::format("at most {} properties", limits::MAX_PROPS);
    // An absent name skips this check, but a name given as empty is refused.
    if (roomName) {
        const std::string& name = *roomName;
        bool valid = !name.empty() && name.size() <= 64;
        for (char c : name)
            valid = valid && IsNameCharacter(c);
        if (!valid) return fmt::format("room name \"{}\" must be 1 to 64 of A-Z a-z 0-9 _ -", name);
    }
    return std::nullopt;
}

}  // namespace platform
