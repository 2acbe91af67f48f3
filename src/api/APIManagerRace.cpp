// The race operations: entry amounts, matchmaking records, private rooms and the steps of a
// race on the server.
#include "api/APIManager.h"
#include "api/ApiRoutes.h"

#include "core/EnumNames.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "platform/engine/Log.h"

namespace Korvane {
namespace {

// Makes an owned copy, because a string_view does not convert to std::string implicitly. The form
// then does not depend on the caller's buffer after the method returns.
std::string Text(std::string_view text) {
    return std::string(text);
}

/// The matchmaking record's fields, the same for creating and removing it.
platform::FormBody MatchMakingForm(platform::FormBody form, std::string_view roomCode,
                                   int bettingId, std::string_view raceMode, std::string_view track,
                                   std::string_view vehicleType) {
    // The form comes in by value, already holding the fields of AfterAuthForm, and the record's
    // five fields are added to it.
    form.Add("room_code", Text(roomCode))
        .Add("betting_amount_id", static_cast<long long>(bettingId))
        .Add("mode", Text(raceMode))
        .Add("track", Text(track))
        .Add("vehicle_type", Text(vehicleType));
    // A by-value parameter is moved out on return, so the fields are not copied again.
    return form;
}

// Bike selects bikeType; any other vehicle type falls to carType. The model setting of the kind
// not selected is ignored, even if it still holds an earlier choice.
std::string VehicleModelName() {
    return GameEnums::vehicleType == VehicleType::Bike ? Text(EnumName(GameEnums::bikeType))
                                                       : Text(EnumName(GameEnums::carType));
}

}  // namespace

// The amounts are requested for the vehicle type currently selected in GameEnums, so a list
// fetched before the selection changes was requested for the previous type.
void APIManager::GetBettingAmount(Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("vehicle_type", Text(EnumName(GameEnums::vehicleType)));
    Post(ApiRoutes::GetBettingAmount, std::move(form), std::move(onSuccess), std::move(onFailed));
}

// All five values come from the arguments and none from the GameEnums selection, unlike
// CreatePrivateRoom. The caller decides what the record says.
void APIManager::CreateMatchMakingRecord(std::string_view roomCode, int bettingId,
                                         std::string_view raceMode, std::string_view track,
                                         std::string_view vehicleType, Callback onSuccess,
                                         Callback onFailed) {
    Post(ApiRoutes::CreateMatchMakingRecord,
         MatchMakingForm(AfterAuthForm(), roomCode, bettingId, raceMode, track, vehicleType),
         std::move(onSuccess), std::move(onFailed));
}

// Sends the same five fields as CreateMatchMakingRecord, built by the same helper. Pass the values
// the record was created with, not the current selection, which may have changed since.
void APIManager::RemoveMatchMakingRecord(std::string_view roomCode, int bettingId,
                                         std::string_view raceMode, std::string_view track,
                                         std::string_view vehicleType, Callback onSuccess,
                                         Callback onFailed) {
    Post(ApiRoutes::RemoveMatchMakingRecord,
         MatchMakingForm(AfterAuthForm(), roomCode, bettingId, raceMode, track, vehicleType),
         std::move(onSuccess), std::move(onFailed));
}

void APIManager::GetMatchmakingRecords(Callback onSuccess, Callback onFailed) {
    Post(ApiRoutes::GetMatchmakingRecords, AfterAuthForm(), std::move(onSuccess),
         std::move(onFailed));
}

// The stake is taken from the stored BettingId, so it must be set before the call; CreateRace
// takes its stake as an argument instead.
void APIManager::RequestForRace(Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("betting_amount_id", static_cast<long long>(GameConstants::BettingId.Get()));
    Post(ApiRoutes::RequestForRace, std::move(form), std::move(onSuccess), std::move(onFailed));
}

// Apart from the room name, everything is read from shared state when the form is built: raceType
// becomes the mode, themeType the track, and BettingId the stake. The player's choices must be
// stored before this call, and later changes do not affect the request.
void APIManager::CreatePrivateRoom(std::string_view roomName, Callback onSuccess,
                                   Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("room_code", Text(roomName))
        .Add("mode", Text(EnumName(GameEnums::raceType)))
        .Add("track", Text(EnumName(GameEnums::themeType)))
        .Add("vehicle_type", Text(EnumName(GameEnums::vehicleType)))
        .Add("betting_amount_id", static_cast<long long>(GameConstants::BettingId.Get()));
    Post(ApiRoutes::CreatePrivateRoom, std::move(form), std::move(onSuccess), std::move(onFailed));
}

void APIManager::CheckPrivateRoom(std::string_view roomCode, Callback onSuccess,
                                  Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    // The field is named private_room_code here, while the other requests in this group send the
    // code as room_code.
    form.Add("private_room_code", Text(roomCode));
    Post(ApiRoutes::CheckPrivateRoom, std::move(form), std::move(onSuccess), std::move(onFailed));
}

// Mixes two sources: opponent, room, race type and stake are arguments, while mode, track and
// vehicle come from GameEnums. The raceType argument fills race_type, and GameEnums::raceType
// fills mode, so the two similar names must not be swapped. The vehicle type and model both follow
// GameEnums::vehicleType: with Bike selected, the model is the name of bikeType whatever carType
// holds.
void APIManager::CreateRace(std::string_view raceType, std::string_view opponentId,
                            std::string_view roomCode, int bettingId, Callback onSuccess,
                            Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("opponent_id", Text(opponentId))
        .Add("room_code", Text(roomCode))
        .Add("race_type", Text(raceType))
        .Add("betting_amount_id", static_cast<long long>(bettingId))
        .Add("mode", Text(EnumName(GameEnums::raceType)))
        .Add("track", Text(EnumName(GameEnums::themeType)))
        .Add("vehicle_type", Text(EnumName(GameEnums::vehicleType)))
        .Add("vehicle_model", VehicleModelName());
    // Logs the same value that went into the vehicle_type field, before the request is sent.
    platform::Log::Info("Vehicle Type in Create Race Record: {0}",
                        EnumName(GameEnums::vehicleType));
    Post(ApiRoutes::CreateRace, std::move(form), std::move(onSuccess), std::move(onFailed));
}

void APIManager::StartRace(std::string_view roomCode, Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("room_code", Text(roomCode));
    Post(ApiRoutes::StartRace, std::move(form), std::move(onSuccess), std::move(onFailed));
}

// Sends no time value: the room code is the one field added to the authenticated form, as in
// StartRace.
void APIManager::UpdateRaceTimer(std::string_view roomCode, Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("room_code", Text(roomCode));
    Post(ApiRoutes::UpdateRaceTimer, std::move(form), std::move(onSuccess), std::move(onFailed));
}

// The status and the reason are free text at this level and are passed on unchecked, so the caller
// must use words the server knows.
void APIManager::EndRace(std::string_view roomCode, std::string_view winningStatus,
                         std::string_view endReason, Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("room_code", Text(roomCode))
        .Add("winning_status", Text(winningStatus))
        .Add("end_reason", Text(endReason));
    Post(ApiRoutes::EndRace, std::move(form), std::move(onSuccess), std::move(onFailed));
}

// The JSON goes out as the text of a single form field. It is neither parsed nor checked here, so
// it must already be complete when passed in.
void APIManager::RaceLog(std::string_view roomCode, std::string_view activityJson,
                         Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("room_code", Text(roomCode)).Add("activity_json", Text(activityJson));
    Post(ApiRoutes::RaceLog, std::move(form), std::move(onSuccess), std::move(onFailed));
}

// Unlike RaceLog, it adds no room code, so a message that concerns a race has to name the room
// itself.
void APIManager::AddLog(std::string_view message, Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("message", Text(message));
    Post(ApiRoutes::AddLog, std::move(form), std::move(onSuccess), std::move(onFailed));
}

}  // namespace Korvane
