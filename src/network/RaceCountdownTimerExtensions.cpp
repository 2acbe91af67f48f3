#include "network/RaceCountdownTimerExtensions.h"

#include "network/RoomPropertyReads.h"

#include <string>

namespace Korvane {
namespace {

bool Write(platform::RoomClient* client, std::string_view key, platform::RoomValue value) {
    if (!client || !client->InRoom()) return false;
    return client->SetRoomProperties({{std::string(key), std::move(value)}});
}

}  // namespace

int RaceCountdownTimerExtensions::GetCountdownTimer(const platform::Room* room) {
    return ReadIntProperty(room, COUNTDOWN_TIMER_PROP_KEY, 0);
}

bool RaceCountdownTimerExtensions::SetCountdownTimer(platform::RoomClient* client) {
    if (!client) return false;
    // The 32-bit clock travels as an int: past 2^31 ms it reads negative, and differences
    // taken in 32 bits stay right across the wrap.
    const auto now = static_cast<int32_t>(client->ServerTimestamp());
    return Write(client, COUNTDOWN_TIMER_PROP_KEY, now);
}

bool RaceCountdownTimerExtensions::RemoveTimer(platform::RoomClient* client) {
    return Write(client, COUNTDOWN_TIMER_PROP_KEY, nullptr);
}

bool RaceCountdownTimerExtensions::GetIsTimerEnds(const platform::Room* room) {
    return ReadBoolProperty(room, IS_COUNTDOWN_TIMER_ENABLE_PROP_KEY, false);
}

bool RaceCountdownTimerExtensions::SetIsTimerEnds(platform::RoomClient* client, bool value) {
    return Write(client, IS_COUNTDOWN_TIMER_ENABLE_PROP_KEY, value);
}

}  // namespace Korvane
