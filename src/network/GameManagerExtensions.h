#pragma once
// The race winner's room key ("rcw"), written by the master when the winner is decided: the
// winner's actor number, or WINNER_IS_READER from a player who quit (whoever reads it has won).
// Reads take the room (nullptr: none); writes go through the client to the room it is in.
#include "platform/rooms/Room.h"
#include "platform/rooms/RoomClient.h"

#include <string_view>

namespace Korvane {

struct GameManagerExtensions {
    static constexpr std::string_view RACE_WINNER_PROP_KEY = "rcw";  ///< int
    static constexpr int NO_WINNER = -1;
    static constexpr int WINNER_IS_READER = -100;

    /// The winner's actor number, WINNER_IS_READER, or NO_WINNER when not set.
    static int GetWinner(const platform::Room* room);
    /// False when nothing was sent (no room).
    static bool SetWinner(platform::RoomClient* client, int actorNumber);
};

}  // namespace Korvane
