#pragma once
// The time-event race timer's room key ("gcdt"): when the race timer started on the service's
// clock, written by the master when the pre-race countdown ends. Reads take the room (nullptr:
// none); writes go through the client to the room it is in and do nothing outside a room.
#include "platform/rooms/Room.h"
#include "platform/rooms/RoomClient.h"

#include <string_view>

namespace Korvane {

struct GameCountdownTimerExtensions {
    static constexpr std::string_view COUNTDOWN_TIMER_PROP_KEY = "gcdt";  ///< int, ms

    /// Server time in ms at which the race timer started; 0 when not set.
    static int GetRaceCountdownTimer(const platform::Room* room);
    /// Writes the service's current server time. False when nothing was sent.
    static bool SetRaceCountdownTimer(platform::RoomClient* client);
    static bool RemoveTimeEventTimer(platform::RoomClient* client);
};

}  // namespace Korvane
