#pragma once
// The one-byte codes of the room events the race clients raise, with their payloads.
#include <cstdint>

namespace Korvane {

struct RoomEventCodes {
    /// Payload: the road seed as an int (receivers read "rs" and "rm" from the room instead).
    /// Sent to everyone, the sender included, and added to the room's cache.
    static constexpr uint8_t SEND_RANDOM_SEED = 114;
    /// Payload: an array of one byte, the ThemeType. Sent by the master once both players are
    /// in the room, to everyone, and cached so a later joiner still gets it.
    static constexpr uint8_t THEME_PROPERTIES = 121;
};

}  // namespace Korvane
