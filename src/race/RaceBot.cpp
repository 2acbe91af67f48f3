/*
 * Enters a race in one coroutine spread over frames. Run sets the global race choices, waits for
 * the connection, then awaits ChooseEntry, JoinRace and RecordRace in turn and stops at the first
 * that does not give true. The steps hand their results on through GameConstants (BettingId,
 * UniqueRoomCode), so their order matters. `status` ties the coroutine to OnUpdate, which looks
 * for a vehicle to drive only while it reads "racing".
 */
#include "race/RaceBot.h"

#include "api/APIManager.h"
#include "api/records/BettingAmounts.h"
#include "api/records/CreatePrivateRaceDataParser.h"
#include "api/records/JsonRecord.h"
#include "api/records/RequestForRace.h"
#include "core/EnumNames.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "network/MultiplayerManager.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/RoomClient.h"
#include "platform/vehicles/AutoDriver.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "track/LocalVehicle.h"
#include "track/TrackLayers.h"

#include <cmath>
#include <memory>
#include <random>

namespace Korvane {

namespace {

platform::RoomClient* Client() {
    return platform::RoomClient::Current();
}

// A missing setting, text without a leading number and a number out of float range all give the
// fallback. std::stof ignores what follows the number, so "10abc" reads as 10.
float SettingFloat(std::string_view key, float fallback) {
    const std::string text = platform::BuildSettings::GetString(key);
    if (text.empty()) return fallback;
    try {
        return std::stof(text);
    } catch (const std::exception&) {
        return fallback;
    }
}

// A missing key and a value that AsString() gives no text for both come out as an empty string, so
// callers have one case to test.
std::string PropertyText(const platform::RoomProperties& properties, std::string_view key) {
    const auto found = properties.find(key);
    const std::string* text = found == properties.end() ? nullptr : found->second.AsString();
    return text ? *text : std::string();
}

// Tests that the key is present on each player, not what its value is. The count must be exactly
// two: if a player leaves during the wait, this stays false and the caller's deadline decides.
bool BothRecorded(const platform::Room* room) {
    if (!room || room->PlayerCount() != 2) return false;
    for (const auto& [actor, player] : room->players)
        if (!player.customProperties.contains(RaceBot::RECORD_READY_PROP_KEY)) return false;
    return true;
}

}  // namespace

void RaceBot::OnCreate() {
    // Each member serves as the fallback for its own setting, so a setting that is absent leaves
    // the member as it was.
    amount = SettingFloat("raceBotAmount", amount);
    // Whole numbers also pass through SettingFloat, and the cast drops the fraction: "1.9" gives
    // 1.
    carType = static_cast<int>(SettingFloat("raceBotCarType", static_cast<float>(carType)));
    throttle = SettingFloat("raceBotThrottle", throttle);
    // Any mode text other than exactly "TimeEvent" makes this a TargetSet race.
    timed = platform::BuildSettings::GetString("raceBotMode", timed ? "TimeEvent" : "TargetSet") ==
            "TimeEvent";
    theme = platform::BuildSettings::GetString("raceBotTheme", theme);
    vehicleType =
        static_cast<int>(SettingFloat("raceBotVehicleType", static_cast<float>(vehicleType)));
    bikeType = static_cast<int>(SettingFloat("raceBotBikeType", static_cast<float>(bikeType)));
    // The bot has to outlive the change to the race scene, because OnUpdate finds the vehicle and
    // attaches the driver after that load.
    platform::DontDestroyOnLoad(gameObject());
}

void RaceBot::OnStart() {
    StartTask(Run());
}

void RaceBot::OnUpdate() {
    // `status` turns to "racing" before the scene is loaded, so the search repeats every frame
    // until a vehicle is found; `driving` then stops it, which keeps a second AutoDriver off the
    // vehicle.
    if (!driving && status == "racing") TakeTheWheel();
}

void RaceBot::TakeTheWheel() {
    platform::GameObject* vehicle = LocalVehicle::Find();  // the car or the bike of this client
    if (!vehicle) return;
    auto* driver = vehicle->AddComponent<platform::AutoDriver>();
    driver->roadLayers = TrackLayers::RoadMask();
    driver->throttle = throttle;
    driving = true;
    platform::Log::Info("RaceBot: driving the {} at throttle {}", vehicle->name, throttle);
}

// The status written here is never "racing", so a bot that failed on the way does not take a
// vehicle over.
void RaceBot::Fail(const std::string& why) {
    status = "failed: " + why;
    platform::Log::Error("RaceBot: {}", why);
}

// Both callbacks hold their own shared pointer to the reply, so it stays alive for a late answer
// even if the waiting coroutine is gone. The text is copied out of the view into the reply. On
// failure `ok` keeps its false, while `done` ends the wait in either case.
std::pair<RaceBot::Callback, RaceBot::Callback> RaceBot::Into(const std::shared_ptr<Reply>& reply) {
    return {[reply](std::string_view text) {
                reply->done = reply->ok = true;
                reply->text = text;
            },
            [reply](std::string_view text) {
                reply->done = true;
                reply->text = text;
            }};
}

// Records the failure itself, so a caller that gets true only has to return.
bool RaceBot::TimedOut(double deadline, const char* why) {
    if (platform::Time::UnscaledTimeSinceStart() <= deadline) return false;
    Fail(why);
    return true;
}

// The waits are written out as loops: GCC 12 mishandles lambdas passed into awaited coroutines.
platform::Task<void> RaceBot::Run() {
    GameEnums::raceItem = RaceItem::PlayWithMoney;
    GameEnums::vehicleType = static_cast<VehicleType>(vehicleType);
    GameEnums::bikeType = static_cast<BikeType>(bikeType);
    GameEnums::raceType = timed ? RaceType::TimeEvent : RaceType::TargetSet;
    // A theme name that matches no ThemeType falls back to City.
    GameEnums::themeType = EnumFromName<ThemeType>(theme).value_or(ThemeType::City);
    GameEnums::carType = static_cast<CarType>(carType);
    status = "connecting";
    // One deadline covers the whole wait: the API manager, the room client and its readiness
    // together.
    const double deadline = platform::Time::UnscaledTimeSinceStart() + STEP_TIMEOUT;
    while (!APIManager::Instance || !Client() || !Client()->IsConnectedAndReady()) {
        if (TimedOut(deadline, "no connection to the room service")) co_return;
        co_await platform::NextFrame{};
    }
    auto chosen = co_await ChooseEntry();
    // The result is tested for holding a value before Value() is read; false means that the step
    // has already called Fail.
    if (!chosen || !chosen.Value()) co_return;
    auto joined = co_await JoinRace();
    if (!joined || !joined.Value()) co_return;
    auto recorded = co_await RecordRace();
    if (!recorded || !recorded.Value()) co_return;
    // Set on both clients, though only the master loads the scene, so each bot starts looking for
    // its own local vehicle.
    status = "racing";
    if (Client()->IsMasterClient())
        Client()->LoadScene(vehicleType == 1 ? GameConstants::MULTIPLAYER_SCENE_BIKE
                                             : GameConstants::MULTIPLAYER_SCENE_CAR);
}

platform::Task<bool> RaceBot::ChooseEntry() {
    status = "choosing the entry";
    auto entries = std::make_shared<Reply>();
    auto [entriesOk, entriesFailed] = Into(entries);
    APIManager::Instance->GetBettingAmount(entriesOk, entriesFailed);
    while (!entries->done)
        co_await platform::NextFrame{};
    const auto list = entries->ok ? ReadRecord<BettingAmounts>(entries->text) : std::nullopt;
    // A failed request, a reply that cannot be read and a record without Data all end here as one
    // failure.
    if (!list || !list->Data) {
        Fail("no entry amounts");
        co_return false;
    }
    for (const BettingAmountsDatum& entry : *list->Data) {
        // Amounts are compared with a tolerance instead of for equality: for an amount of 10, an
        // entry of 10.0005 matches and one of 10.01 is passed over. The first match wins.
        if (std::fabs(entry.BettingAmount - amount) > 0.001f) continue;
        GameConstants::BettingId = entry.BettingAmountId;
        GameConstants::RaceDistance = entry.RaceDistance;
        GameConstants::RaceTimer = entry.RaceTime;
        break;
    }
    auto granted = std::make_shared<Reply>();
    auto [grantedOk, grantedFailed] = Into(granted);
    APIManager::Instance->RequestForRace(grantedOk, grantedFailed);
    while (!granted->done)
        co_await platform::NextFrame{};
    const auto race = granted->ok ? ReadRecord<RequestForRace>(granted->text) : std::nullopt;
    // A delivered reply is not yet a granted race: Status must be 1. The code must not be empty
    // either, because JoinRace takes an empty code in the room to mean that the master has not
    // written it yet.
    if (!race || race->Status != 1 || !race->Data || race->Data->UniqueRoomCode.empty()) {
        Fail("the server refused the race: " + granted->text);
        co_return false;
    }
    GameConstants::UniqueRoomCode = race->Data->UniqueRoomCode;
    // Handed over before JoinRace asks for a room.
    MultiplayerManager::UseJoinTicket(race->Data->JoinTicket);
    co_return true;
}

platform::Task<bool> RaceBot::JoinRace() {
    status = "joining";
    platform::RoomClient& client = *Client();
    client.SetNickname(GameConstants::PlayerName);
    // The opponent's client reads USER_ID from these properties in RecordRace, so it has to be
    // among them. With vehicleType 1 the second entry carries bikeType under BIKE_TYPE, with any
    // other value carType under CAR_TYPE.
    platform::RoomProperties own{
        {std::string(GameConstants::VEHICLE_TYPE), static_cast<uint8_t>(vehicleType)},
        {std::string(vehicleType == 1 ? GameConstants::BIKE_TYPE : GameConstants::CAR_TYPE),
         static_cast<uint8_t>(vehicleType == 1 ? bikeType : carType)},
        {std::string(GameConstants::USER_ID), static_cast<std::string>(GameConstants::UserId)}};
    if (timed)
        own.emplace(std::string(GameConstants::RACE_TIMER),
                    static_cast<float>(GameConstants::RaceTimer));
    else
        own.emplace(std::string(GameConstants::RACE_DISTANCE),
                    static_cast<float>(GameConstants::RaceDistance));
    client.SetPlayerProperties(own);
    // What two clients must agree on to meet: mode (1 timed, 0 target), amount, staging or live
    // build, and vehicle type.
    const platform::RoomProperties expected{
        {std::string(GameConstants::RACE_MODE), static_cast<uint8_t>(timed ? 1 : 0)},
        {std::string(GameConstants::RACE_AMOUNT), amount},
        {std::string(GameConstants::IS_STAGING_GAME),
         std::string(GameConstants::isStagingBuild ? "STAGING" : "LIVE")},
        {std::string(GameConstants::VEHICLE_TYPE), static_cast<uint8_t>(vehicleType)}};
    const std::vector<std::string> lobbyKeys{"rm", "ra", "isg", "vt"};
    client.JoinRandomOrCreateRoom(MultiplayerManager::RaceRoomOptions(expected, lobbyKeys));
    double deadline = platform::Time::UnscaledTimeSinceStart() + STEP_TIMEOUT;
    while (!client.InRoom()) {
        if (TimedOut(deadline, "no room")) co_return false;
        co_await platform::NextFrame{};
    }
    // Seeded once per thread and kept between calls, so later races continue the sequence.
    static thread_local std::mt19937 draws{std::random_device{}()};
    // The remainder keeps the seed between 0 and 999: a draw of 4242 gives 242.
    platform::RoomProperties seed{
        {std::string(GameConstants::RANDOM_SEED), static_cast<int32_t>(draws() % 1000)}};
    // Only the master adds the race code. Each client got a code of its own from the server, and
    // the room must carry a single one.
    if (client.IsMasterClient())
        seed.emplace(std::string(GameConstants::UNIQUE_ROOM_CODE), GameConstants::UniqueRoomCode);
    client.SetRoomProperties(seed);
    status = "waiting for the opponent";
    // The wait for the opponent gets a fresh deadline, so time spent finding the room does not
    // shorten it.
    deadline = platform::Time::UnscaledTimeSinceStart() + STEP_TIMEOUT;
    for (;;) {
        const platform::Room* room = client.CurrentRoom();
        // Two players are not enough: the second client may see both before the master's code has
        // arrived in the room's properties.
        if (room && room->PlayerCount() == 2 &&
            !PropertyText(room->customProperties, GameConstants::UNIQUE_ROOM_CODE).empty())
            break;
        if (TimedOut(deadline, "no opponent")) co_return false;
        co_await platform::NextFrame{};
    }
    // The client that is not the master replaces its own code with the room's here, so both name
    // the same race in CreateRace.
    GameConstants::UniqueRoomCode =
        PropertyText(client.CurrentRoom()->customProperties, GameConstants::UNIQUE_ROOM_CODE);
    co_return true;
}

platform::Task<bool> RaceBot::RecordRace() {
    status = "recording the race";
    platform::RoomClient& client = *Client();
    std::string opponent;
    // With two players in the room, the one whose actor number is not the local one is the
    // opponent.
    for (const auto& [actor, player] : client.CurrentRoom()->players)
        if (actor != client.LocalActorNumber())
            opponent = PropertyText(player.customProperties, GameConstants::USER_ID);
    auto created = std::make_shared<Reply>();
    auto [createdOk, createdFailed] = Into(created);
    APIManager::Instance->CreateRace("Public", opponent, GameConstants::UniqueRoomCode,
                                     GameConstants::BettingId, createdOk, createdFailed);
    while (!created->done)
        co_await platform::NextFrame{};
    const auto reply =
        created->ok ? ReadRecord<CreatePrivateRaceDataParser>(created->text) : std::nullopt;
    if (!reply || reply->Status != 1) {
        Fail("the race record was refused: " + created->text);
        co_return false;
    }
    // Published only after the server has accepted the record. Each client then waits for both
    // marks, so the master cannot reach LoadScene in Run while the other's record is still
    // pending.
    client.SetPlayerProperties({{RECORD_READY_PROP_KEY, true}});
    const double deadline = platform::Time::UnscaledTimeSinceStart() + STEP_TIMEOUT;
    while (!BothRecorded(client.CurrentRoom())) {
        if (TimedOut(deadline, "the opponent's race record never came")) co_return false;
        co_await platform::NextFrame{};
    }
    co_return true;
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::RaceBot, RaceBot, f.Field("amount", &Korvane::RaceBot::amount),
                         f.Field("timed", &Korvane::RaceBot::timed),
                         f.Field("theme", &Korvane::RaceBot::theme),
                         f.Field("carType", &Korvane::RaceBot::carType),
                         f.Field("throttle", &Korvane::RaceBot::throttle),
                         f.Field("vehicleType", &Korvane::RaceBot::vehicleType),
                         f.Field("bikeType", &Korvane::RaceBot::bikeType));
