/*
 * Turns the race choices held in GameEnums and GameConstants into room and player properties, then
 * carries the client through the join, the first writes inside the room and a rematch there. The
 * choices are read at the moment of the call, so they must be set before a join is asked for.
 * GameConstants::UniqueRoomCode ties the steps together: JoinRace offers it to a new room,
 * WriteJoinProperties adopts the room's code or publishes its own, and StartNextRace replaces it
 * on both sides. The calls made inside a room check for one themselves.
 */
#include "network/RaceRoomJoin.h"

#include "api/APIManager.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "network/GameCountdownTimerExtensions.h"
#include "network/GameManagerExtensions.h"
#include "network/MultiplayerManager.h"
#include "network/RaceCountdownTimerExtensions.h"
#include "network/RoomPropertyTypes.h"
#include "platform/device/Toast.h"
#include "platform/engine/Log.h"
#include "platform/rooms/RoomClient.h"
#include "platform/store/SettingsStore.h"

#include <fmt/format.h>

namespace Korvane {

namespace {

// The property keys are string_view constants, and std::string takes a view only through an
// explicit conversion.
std::string Key(std::string_view key) {
    return std::string(key);
}

// The settings key under which PlayerProperties looks up the paint colour, so each model has a
// colour of its own.
std::string ModelName() {
    return std::string(GameEnums::vehicleType == VehicleType::Bike ? EnumName(GameEnums::bikeType)
                                                                   : EnumName(GameEnums::carType));
}

// On false the join is dropped, not queued: the connection is only asked for, and the player has
// to try again. True also means that Instance is set, which lets the joins use it unchecked.
bool ServiceReady(const char* toast) {
    MultiplayerManager* manager = MultiplayerManager::Instance;
    if (manager && manager->IsConnected()) return true;
    platform::Toast::Show(toast);
    if (manager) manager->ConnectToServer();
    return false;
}

void PrepareLocalPlayer(bool withRaceLength) {
    platform::RoomClient* client = platform::RoomClient::Current();
    client->SetNickname(GameConstants::PlayerName);
    // A fingerprint kept from the last race would go into the new room and be compared with
    // the opponent's new road before this client publishes its own: the race would be called off.
    client->SetPlayerProperties(
        {{std::string(RaceRoomJoin::ROAD_HASH_PROP_KEY), platform::RoomValue(nullptr)}});
    client->SetPlayerProperties(RaceRoomJoin::PlayerProperties(withRaceLength));
}

}  // namespace

// Seeded once, on first use. The reference hands out the shared engine itself, so reseeding it
// changes the seeds WriteJoinProperties draws next.
std::mt19937& RaceRoomJoin::Random() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

platform::RoomProperties RaceRoomJoin::RoomProperties() {
    return RoomPropertyTypes::MatchingProperties(
        GameEnums::raceType, GameConstants::JoineeBettingAmount, GameConstants::isStagingBuild,
        GameEnums::vehicleType);
}

std::vector<std::string> RaceRoomJoin::LobbyKeys() {
    return RoomPropertyTypes::LobbyKeys();
}

// The casts fix the type each value travels with, which has to agree with the PLAYER table in
// RoomPropertyTypes: an int for the avatar, floats for the race length.
platform::RoomProperties RaceRoomJoin::PlayerProperties(bool withRaceLength) {
    platform::RoomProperties props{
        {Key(GameConstants::VEHICLE_TYPE), EnumNumber(GameEnums::vehicleType)},
        {Key(GameConstants::CAR_TYPE), EnumNumber(GameEnums::carType)},
        {Key(GameConstants::BIKE_TYPE), EnumNumber(GameEnums::bikeType)},
        {Key(GameConstants::AVATAR_NUMBER), int32_t(GameConstants::CurrentAvatar)},
        {Key(GameConstants::USER_ID), std::string(GameConstants::UserId)},
        {Key(GameConstants::VEHICLE_COLOR),
         platform::SettingsStore::Current().GetString(ModelName(), NO_COLOR)},
    };
    // Exactly one length is added: a TimeEvent race gets RACE_TIMER, any other type RACE_DISTANCE.
    if (withRaceLength) {
        if (GameEnums::raceType == RaceType::TimeEvent)
            props.emplace(Key(GameConstants::RACE_TIMER), float(GameConstants::RaceTimer));
        else
            props.emplace(Key(GameConstants::RACE_DISTANCE), float(GameConstants::RaceDistance));
    }
    return props;
}

// Gives both the timer and the distance whatever the race type, unlike PlayerProperties, so only
// the one that fits the logged type describes the race.
std::string RaceRoomJoin::RaceLogText() {
    std::string text = "Trying to Create Race with following Properties\n";
    text += fmt::format("Race Theme: {0}\n", EnumName(GameEnums::themeType));
    text += fmt::format("Race Type: {0}\n", EnumName(GameEnums::raceType));
    text += fmt::format("Race Amount: {0}\n", GameConstants::JoineeBettingAmount);
    text += fmt::format("Is staging Game: {0}\n", GameConstants::isStagingBuild ? "True" : "False");
    text += fmt::format("Vehicle Type: {0}\n", EnumName(GameEnums::vehicleType));
    text += fmt::format("Car Type: {0}\n", EnumName(GameEnums::carType));
    text += fmt::format("Bike Type: {0}\n", EnumName(GameEnums::bikeType));
    text += "User Id: ";
    text += std::string(GameConstants::UserId);
    text += '\n';
    text += fmt::format("Race Timer: {0}\n", float(GameConstants::RaceTimer));
    text += fmt::format("Race Distance: {0}\n", float(GameConstants::RaceDistance));
    text += "Player Name: ";
    text += std::string(GameConstants::PlayerName);
    text += '\n';
    return text;
}

bool RaceRoomJoin::JoinRace() {
    if (!ServiceReady(NOT_CONNECTED_TOAST)) return false;
    PrepareLocalPlayer(true);
    // A room made by this search carries the race's code from its creation: an opponent who
    // joins before the creator's first write still takes it, and both record one race.
    platform::RoomProperties created = RoomProperties();
    // Left out when empty, as WriteJoinProperties counts an empty code as none. The key is not
    // among LobbyKeys, so it takes no part in the matching.
    if (!GameConstants::UniqueRoomCode.empty())
        created.emplace(Key(GameConstants::UNIQUE_ROOM_CODE), GameConstants::UniqueRoomCode);
    const bool sent = MultiplayerManager::Instance->JoinRandomRoom(created, LobbyKeys());
    // Logged whether or not the request went out; the result was kept beforehand and is returned
    // unchanged.
    if (APIManager::Instance) APIManager::Instance->AddLog(RaceLogText());
    return sent;
}

bool RaceRoomJoin::JoinRace_2(const std::string& roomName) {
    if (!ServiceReady(ROOMS_NOT_CONNECTED_TOAST)) return false;
    PrepareLocalPlayer(false);
    return MultiplayerManager::Instance->JoinRoomWithName(roomName);
}

// Each client that calls this writes a seed, master or not, and the last write to reach the
// service wins. The code is written only by a master who finds none in the room.
int RaceRoomJoin::WriteJoinProperties() {
    platform::RoomClient* client = platform::RoomClient::Current();
    if (!client || !client->InRoom()) return -1;
    // Both bounds are inclusive, hence the minus one: a SEED_COUNT of 1000 gives 0 to 999.
    const int seed = std::uniform_int_distribution<int>(0, SEED_COUNT - 1)(Random());
    platform::RoomProperties changes{{Key(GameConstants::RANDOM_SEED), int32_t(seed)}};
    const platform::RoomValue* code =
        client->CurrentRoom()->Property(GameConstants::UNIQUE_ROOM_CODE);
    // A missing key and a value that is not a string both end up as nullptr here, and so count as
    // no code.
    const std::string* carried = code ? code->AsString() : nullptr;
    if (carried && !carried->empty()) {
        // The room's race is the one its code names: a joiner whose connection reached the
        // room before its creator's, and so became master, records that race too.
        GameConstants::UniqueRoomCode = *carried;
    } else if (client->IsMasterClient()) {
        changes.emplace(Key(GameConstants::UNIQUE_ROOM_CODE), GameConstants::UniqueRoomCode);
    }
    client->SetRoomProperties(changes);
    platform::Log::Info("********Random Seed Property are set in the room: {0}", seed);
    return seed;
}

// The checks come before any change, so a grant without a code, or a call outside a room, leaves
// the current code and ticket as they were.
bool RaceRoomJoin::StartNextRace(const RequestForRaceData& granted) {
    platform::RoomClient* client = platform::RoomClient::Current();
    if (granted.UniqueRoomCode.empty() || !client || !client->InRoom()) return false;
    GameConstants::UniqueRoomCode = granted.UniqueRoomCode;
    MultiplayerManager::UseJoinTicket(granted.JoinTicket);
    const platform::RoomValue none(nullptr);
    client->SetPlayerProperties({{Key(ROAD_HASH_PROP_KEY), none}});
    // A null removes its key, and readers then fall back to their defaults: GetCountdownTimer
    // gives 0 and GetIsTimerEnds false. A leftover "ecdt" of true would report the new countdown
    // as already over. The new code and the removals go in one call, so no separate step pairs the
    // new code with the old winner.
    return client->SetRoomProperties({
        {Key(GameConstants::UNIQUE_ROOM_CODE), granted.UniqueRoomCode},
        {Key(GameManagerExtensions::RACE_WINNER_PROP_KEY), none},
        {Key(GameConstants::RACE_END), none},
        {Key(GameConstants::RACE_WINNER_ID), none},
        {Key(RaceCountdownTimerExtensions::COUNTDOWN_TIMER_PROP_KEY), none},
        {Key(RaceCountdownTimerExtensions::IS_COUNTDOWN_TIMER_ENABLE_PROP_KEY), none},
        {Key(GameCountdownTimerExtensions::COUNTDOWN_TIMER_PROP_KEY), none},
    });
}

// Without a room, or when its code is missing or not a string, this client keeps the code it has.
void RaceRoomJoin::TakeRoomCode() {
    const platform::RoomClient* client = platform::RoomClient::Current();
    const platform::Room* room = client && client->InRoom() ? client->CurrentRoom() : nullptr;
    const platform::RoomValue* code =
        room ? room->Property(GameConstants::UNIQUE_ROOM_CODE) : nullptr;
    if (const std::string* text = code ? code->AsString() : nullptr)
        GameConstants::UniqueRoomCode = *text;
}

}  // namespace Korvane
