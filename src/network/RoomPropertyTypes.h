#pragma once
// The value type of every custom property key of a race room and of its players, the keys the
// lobby lists (exactly those a random join matches), and the matching properties of a race.
// Enumerations travel as their value in one byte. Writes are plain sets (the last one to reach
// the service wins); a null removes the key; a missing key reads as its default.
#include "core/GameConstants.h"
#include "core/RaceType.h"
#include "core/VehicleType.h"
#include "network/GameCountdownTimerExtensions.h"
#include "network/GameManagerExtensions.h"
#include "network/RaceCountdownTimerExtensions.h"
#include "platform/rooms/RoomValue.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

class RoomPropertyTypes {
public:
    using Type = platform::RoomValue::Type;
    struct Key {
        std::string_view name;
        Type type;
    };

    /// "rt" (RACE_THEME) is reserved and never written: the theme travels in an event.
    static constexpr std::array<Key, 13> ROOM{{
        {GameConstants::RACE_MODE, Type::Byte},          // RaceType
        {GameConstants::RACE_AMOUNT, Type::Float},       // rupees
        {GameConstants::IS_STAGING_GAME, Type::String},  // "STAGING" or "LIVE"
        {GameConstants::VEHICLE_TYPE, Type::Byte},       // VehicleType
        {GameConstants::RANDOM_SEED, Type::Int},         // 0 to 999
        {GameConstants::UNIQUE_ROOM_CODE, Type::String},
        {RaceCountdownTimerExtensions::COUNTDOWN_TIMER_PROP_KEY, Type::Int},  // server ms
        {RaceCountdownTimerExtensions::IS_COUNTDOWN_TIMER_ENABLE_PROP_KEY, Type::Bool},
        {GameCountdownTimerExtensions::COUNTDOWN_TIMER_PROP_KEY, Type::Int},  // server ms
        {GameManagerExtensions::RACE_WINNER_PROP_KEY, Type::Int},             // actor or -100
        {GameConstants::RACE_END, Type::Bool},
        {GameConstants::RACE_WINNER_ID, Type::Int},
        {GameConstants::PLAY_AGAIN_ROOM_NAME, Type::String},  // a GUID, 36 characters
    }};

    static constexpr std::array<Key, 8> PLAYER{{
        {GameConstants::VEHICLE_TYPE, Type::Byte},  // VehicleType
        {GameConstants::CAR_TYPE, Type::Byte},      // CarType
        {GameConstants::BIKE_TYPE, Type::Byte},     // BikeType
        {GameConstants::AVATAR_NUMBER, Type::Int},
        {GameConstants::USER_ID, Type::String},
        {GameConstants::VEHICLE_COLOR, Type::String},  // "#RRGGBBAA" or "FFFFFFFF"
        {GameConstants::RACE_TIMER, Type::Float},      // seconds, TimeEvent races
        {GameConstants::RACE_DISTANCE, Type::Float},   // road blocks, TargetSet races
    }};

    /// Listed by the lobby, in this order; a random join matches all of them.
    static constexpr std::array<std::string_view, 4> LOBBY_KEYS{
        GameConstants::RACE_MODE, GameConstants::RACE_AMOUNT, GameConstants::IS_STAGING_GAME,
        GameConstants::VEHICLE_TYPE};

    static std::optional<Type> OfRoomKey(std::string_view key);
    static std::optional<Type> OfPlayerKey(std::string_view key);

    /// Why a change set does not fit the vocabulary (an unknown key, or a value of another
    /// type than its key's), or nothing. A null fits every key: it removes it.
    static std::optional<std::string> CheckRoomChanges(const platform::RoomProperties& changes);
    static std::optional<std::string> CheckPlayerChanges(const platform::RoomProperties& changes);

    /// What two players must share to meet: race type, entry amount, build kind, vehicle class.
    static platform::RoomProperties MatchingProperties(RaceType raceType, float raceAmount,
                                                       bool isStagingBuild,
                                                       VehicleType vehicleType);
    static std::vector<std::string> LobbyKeys();
};

}  // namespace Korvane
