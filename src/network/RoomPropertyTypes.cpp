/*
 * Checks changes to a room's or a player's custom properties against the header's key tables, and
 * builds the property set by which two players meet. Both public checks go through Check, which
 * looks each key up with Find and returns a message for the first entry that does not fit, or
 * nothing when all do. No state is kept, so the calls need no order.
 */
#include "network/RoomPropertyTypes.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

namespace Korvane {
namespace {

using Type = RoomPropertyTypes::Type;

// Searches only the table it is given. VEHICLE_TYPE stands in both, so a hit says nothing about
// the other table.
std::optional<Type> Find(std::span<const RoomPropertyTypes::Key> keys, std::string_view name) {
    const auto it = std::find_if(keys.begin(), keys.end(),
                                 [&](const RoomPropertyTypes::Key& k) { return k.name == name; });
    if (it == keys.end()) return std::nullopt;
    return it->type;
}

std::optional<std::string> Check(std::span<const RoomPropertyTypes::Key> keys,
                                 const platform::RoomProperties& changes, std::string_view what) {
    for (const auto& [key, value] : changes) {
        const std::optional<Type> type = Find(keys, key);
        if (!type) return fmt::format("\"{}\" is no {} property", key, what);
        // Types must match exactly, with no widening: an int for RACE_MODE, a Byte key, is refused
        // here, although ReadIntProperty accepts any integer type when reading.
        if (!value.IsNull() && value.GetType() != *type)
            return fmt::format("{} property \"{}\" has the wrong type: {}", what, key,
                               value.ToString());
    }
    return std::nullopt;
}

}  // namespace

std::optional<Type> RoomPropertyTypes::OfRoomKey(std::string_view key) {
    return Find(ROOM, key);
}

std::optional<Type> RoomPropertyTypes::OfPlayerKey(std::string_view key) {
    return Find(PLAYER, key);
}

std::optional<std::string> RoomPropertyTypes::CheckRoomChanges(
    const platform::RoomProperties& changes) {
    return Check(ROOM, changes, "room");
}

std::optional<std::string> RoomPropertyTypes::CheckPlayerChanges(
    const platform::RoomProperties& changes) {
    return Check(PLAYER, changes, "player");
}

platform::RoomProperties RoomPropertyTypes::MatchingProperties(RaceType raceType, float raceAmount,
                                                               bool isStagingBuild,
                                                               VehicleType vehicleType) {
    // Each value is built in the type ROOM lists for its key, hence the casts to one byte. The
    // keys must stay the same four as LOBBY_KEYS, since a random join matches exactly those.
    return {
        {std::string(GameConstants::RACE_MODE), static_cast<uint8_t>(raceType)},
        {std::string(GameConstants::RACE_AMOUNT), raceAmount},
        {std::string(GameConstants::IS_STAGING_GAME), isStagingBuild ? "STAGING" : "LIVE"},
        {std::string(GameConstants::VEHICLE_TYPE), static_cast<uint8_t>(vehicleType)},
    };
}

std::vector<std::string> RoomPropertyTypes::LobbyKeys() {
    return {LOBBY_KEYS.begin(), LOBBY_KEYS.end()};
}

}  // namespace Korvane
