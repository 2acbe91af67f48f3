#pragma once
// The one place where a race's choices become a room join: the room and player properties
// of the race, the random join (or the creation of a private room) and the join by name, the
// race-log text, and the properties written right after joining. Every join of the lobby
// screens goes through here.
#include "api/records/RequestForRaceData.h"
#include "platform/rooms/RoomValue.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

class RaceRoomJoin {
public:
    static constexpr const char* NOT_CONNECTED_TOAST = "Internet not connected. Please try again.";
    static constexpr const char* ROOMS_NOT_CONNECTED_TOAST =
        "Multiplayer service not connected. Please try again.";
    static constexpr int SEED_COUNT = 1000;  ///< seeds are 0 to SEED_COUNT - 1
    static constexpr const char* NO_COLOR = "FFFFFFFF";
    /// The player's road fingerprint of a race (written by the race scene, race/RoadHash.h).
    static constexpr std::string_view ROAD_HASH_PROP_KEY = "rdh";

    /// "rm", "ra", "isg", "vt" of the current choices.
    static platform::RoomProperties RoomProperties();
    /// The lobby-listed keys, in their order.
    static std::vector<std::string> LobbyKeys();
    /// "vt", "ct", "bt", "an", "uid", "vc"; with the race length also "rct" (TimeEvent) or
    /// "rcd" (TargetSet).
    static platform::RoomProperties PlayerProperties(bool withRaceLength);
    /// The remote log text that describes the race being asked for.
    static std::string RaceLogText();

    /// Nickname and player properties (the last race's road fingerprint dropped), then the
    /// random join (a private race creates an
    /// invisible room; a room it creates holds "urcod" from the start) and the race log. False when
    /// the service is not connected: a toast, and a connection is asked for.
    static bool JoinRace();
    /// Nickname and player properties without the race length, then the join by name.
    static bool JoinRace_2(const std::string& roomName);

    /// Right after joining: one write of "rs" and, on the master, "urcod"; a joiner takes the
    /// room's "urcod". The seed written, or -1 when not in a room.
    static int WriteJoinProperties();

    /// A rematch the server granted (its race request's reply) starts the next race in the same
    /// room: its code and ticket become this client's, its code the room's "urcod", and the
    /// room forgets the last race's winner, end, countdowns and this player's road
    /// fingerprint, so the next race compares the new roads, counts down,
    /// is recorded and settled as a race of its own. False outside a room.
    static bool StartNextRace(const RequestForRaceData& granted);
    /// The rematch's matchmaking: the race code the room holds (the last granted request's)
    /// becomes this client's, so both players record the same race.
    static void TakeRoomCode();

    /// The seeds' source; tests may reseed it.
    static std::mt19937& Random();
};

}  // namespace Korvane
