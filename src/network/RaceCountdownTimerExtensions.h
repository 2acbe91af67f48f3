#pragma once
// The pre-race countdown's room keys: when it started on the service's clock ("cdt", written by
// the master) and whether it is over ("ecdt"). Reads take the room (nullptr: none); writes go
// through the client to the room it is in and do nothing outside a room.
#include "platform/rooms/Room.h"
#include "platform/rooms/RoomClient.h"

#include <string_view>

namespace Korvane {

struct RaceCountdownTimerExtensions {
    static constexpr std::string_view COUNTDOWN_TIMER_PROP_KEY = "cdt";             ///< int, ms
    static constexpr std::string_view IS_COUNTDOWN_TIMER_ENABLE_PROP_KEY = "ecdt";  ///< bool

    /// Server time in ms at which the countdown started; 0 when not set.
    static int GetCountdownTimer(const platform::Room* room);
    /// Writes the service's current server time. False when nothing was sent.
    static bool SetCountdownTimer(platform::RoomClient* client);
    static bool RemoveTimer(platform::RoomClient* client);
    /// False when not set.
    static bool GetIsTimerEnds(const platform::Room* room);
    static bool SetIsTimerEnds(platform::RoomClient* client, bool value);
};

}  // namespace Korvane
