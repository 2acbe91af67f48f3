/*
 * Reads, writes and clears the race timer's start time under a single room property key.
 */
#include "network/GameCountdownTimerExtensions.h"

#include "network/RoomPropertyReads.h"

#include <string>

namespace Korvane {

int GameCountdownTimerExtensions::GetRaceCountdownTimer(const platform::Room* room) {
    return ReadIntProperty(room, COUNTDOWN_TIMER_PROP_KEY, 0);
}

bool GameCountdownTimerExtensions::SetRaceCountdownTimer(platform::RoomClient* client) {
    if (!client || !client->InRoom()) return false;
    // After 2147483647 the stored value goes on at -2147483648, so two times should be compared by
    // their wrapped difference and not by size.
    const auto now = static_cast<int32_t>(client->ServerTimestamp());  // wraps as the clock does
    return client->SetRoomProperties({{std::string(COUNTDOWN_TIMER_PROP_KEY), now}});
}

bool GameCountdownTimerExtensions::RemoveTimeEventTimer(platform::RoomClient* client) {
    if (!client || !client->InRoom()) return false;
    // Sends null and not 0, because 0 is itself a value the clock can have.
    return client->SetRoomProperties({{std::string(COUNTDOWN_TIMER_PROP_KEY), nullptr}});
}

}  // namespace Korvane
