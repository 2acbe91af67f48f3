#pragma once
// What the room service said about the race in this room: its verdict (room property "rvd",
// written by the room alone when it decides: the master's winner, a leave or an expired seat).
// The end report and the race recording carry it beside the client's own view, so a dispute can
// be read from both sides.
#include "platform/rooms/Room.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

struct RoomVerdict {
    static constexpr std::string_view ROOM_VERDICT_PROP_KEY = "rvd";  ///< string (JSON)
    /// The server keeps end reasons up to this many bytes and refuses longer ones.
    static constexpr std::size_t END_REASON_MAX_BYTES = 256;

    std::string code;                  ///< the race's room code
    std::string winnerUserId;          ///< empty: the room saw no winner
    std::string decidedBy;             ///< "winner", "left", "expired" or "none"
    std::vector<std::string> players;  ///< user ids of the two seats
    std::string text;                  ///< the room's words as written

    /// The room's verdict; nothing when it has not decided or wrote something unreadable.
    static std::optional<RoomVerdict> Read(const platform::Room* room);
    /// A short line: "room: winner 1042 by winner" or "room: no winner (none)".
    std::string Describe() const;
    /// `endReason` and what the room said ("room: no verdict" when nothing yet), within the
    /// server's limit (the client's reason is shortened, never the room's words).
    static std::string WithRoomVerdict(const std::string& endReason, const platform::Room* room);
};

}  // namespace Korvane
