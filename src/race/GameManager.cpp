/*
 * Runs a two-player race from joining to the paid result. SceneStart waits for the opponent and
 * the road check, then StartRace reports to the server, whose reply starts a repeating timer
 * update. A winner arrives through the room property, the poll or a timer reply, and all three
 * lead to DeclareRaceEnd, which shows the result and reports it through EndRace. isWinnerDeclare
 * guards against declaring twice, and resultOpen marks a result the server has not settled yet.
 */
#include "race/GameManager.h"

#include "api/APIManager.h"
#include "api/records/JsonRecord.h"
#include "api/records/RaceEndDataParser.h"
#include "api/records/RaceLog.h"
#include "api/records/UpdateRaceTimer.h"
#include "core/GameConstants.h"
#include "integrations/AnalyticsTracker.h"
#include "network/GameManagerExtensions.h"
#include "network/RoomVerdict.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/NetworkView.h"
#include "platform/widgets/Text.h"
#include "race/GameCountdownTimer.h"
#include "race/PlayerManager.h"
#include "race/RaceRecorder.h"
#include "race/RaceRoom.h"
#include "screens/LoadingScreen.h"
#include "ui/ScreenName.h"
#include "ui/ViewController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace {

using RaceRoom::Client;
using RaceRoom::InRoom;

const platform::Room* CurrentRoom() {
    return Client() ? Client()->CurrentRoom() : nullptr;
}

APIManager* Api() {
    return APIManager::Instance;
}

void HideOverlay() {
    if (UI::LoadingScreen::Instance) UI::LoadingScreen::Instance->HideLoadingScreen();
}

/// Seconds between timer updates: the configured minutes within an hour.
float TimerInterval() {
    // Whole hours are dropped by the modulo: 5 minutes give 300 s, and 65 minutes give 300 s too.
    const int minutes = GameConstants::Update_Race_Timer_After_Minutes;
    return static_cast<float>((minutes % 60) * 60);
}

}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

// The first manager becomes the shared instance and installs itself for the exit and readiness
// calls; a later one only gets its recorder. The recorder has to exist before room events arrive,
// since their handlers write to it without a check.
void GameManager::OnCreate() {
    if (!instance) {
        instance = this;
        RaceControls::Install(this);
        RaceReadiness::Install(this);
    }
    recorder = std::make_unique<RaceRecorder>();
}

void GameManager::OnEnable() {
    Listen();
    // The race timer drops all its listeners once raised; each scene subscribes anew.
    gameTimerListener =
        GameCountdownTimer::OnGameRaceCountdownTimerEnds.Subscribe([this] { OnGameTimerEnds(); });
}

// Without a client nothing is subscribed, and the race then gets no room events.
void GameManager::Listen() {
    room.Attach(Client());
    if (!room.Client()) return;
    platform::RoomClient& client = *room.Client();
    room.Add(client.roomPropertiesChanged,
             [this](const platform::RoomProperties& changes) { OnRoomPropertiesChanged(changes); });
    room.Add(client.playerPropertiesChanged,
             [this](const platform::RoomPlayer&, const platform::RoomProperties&) {
                 OnPlayerPropertiesChanged();
             });
    room.Add(client.playerLeft, [this](const platform::RoomPlayer& p) { OnPlayerLeft(p); });
    room.Add(client.playerEntered, [this](const platform::RoomPlayer& p) { OnPlayerEntered(p); });
}

void GameManager::OnStart() {
    sceneTask = StartTask(SceneStart());
}

void GameManager::OnDisable() {
    room.Clear();
    GameCountdownTimer::OnGameRaceCountdownTimerEnds.Unsubscribe(gameTimerListener);
    platform::Log::Info("Call By End Game Stop Corotine");
    StopTask(updateTimerTask);
}

// Only the manager that is the shared instance clears the pointer, so destroying a second one
// leaves the first in place.
void GameManager::OnDestroy() {
    room.Clear();
    RaceControls::Remove(this);
    RaceReadiness::Remove(this);
    if (instance == this) instance = nullptr;
}

std::string GameManager::LocalNickname() const {
    return Client() ? Client()->Nickname() : std::string();
}

// The first manager registered for an actor wins; null and repeated registrations are ignored.
void GameManager::SetPlayer(int actorNumber, PlayerManager* manager) {
    if (!manager || playerManagers.contains(actorNumber)) return;
    playerManagers.emplace(actorNumber, manager);
}

PlayerManager* GameManager::LocalPlayerManager() const {
    if (!Client()) return nullptr;
    const auto found = playerManagers.find(Client()->LocalActorNumber());
    return found == playerManagers.end() ? nullptr : found->second;
}

// Settled means that the room's master id belongs to a player who is present and active. While the
// master has dropped, the count is 0 and the callers keep waiting.
bool GameManager::IsMasterClientSettled() const {
    const platform::Room* current = CurrentRoom();
    if (!current) return false;
    int masters = 0;
    for (const auto& [actor, player] : current->players)
        if (!player.isInactive && actor == current->masterClientId) ++masters;
    return masters == 1;
}

// Checks once a frame without a time limit, so the only result it can return is true.
platform::Task<bool> GameManager::WaitForMasterClient() {
    while (!IsMasterClientSettled())
        co_await platform::NextFrame{};
    co_return true;
}

void GameManager::BroadCastWinner(int actorNumber) {
    // After his quit the player's own car may still roll over the line: that must not take
    // the win the quit gave the opponent.
    if (hasQuit && actorNumber != RACE_EXITED_CODE) return;
    // Written at once when the master is known: a quit leaves the room right after its end
    // report, and a write deferred to a later frame could find the room already left.
    if (!IsMasterClientSettled()) {
        StartTask(BroadcastWhenMaster(actorNumber));
        return;
    }
    // Only the master writes the winner, so two clients cannot write competing results.
    if (InRoom() && Client()->IsMasterClient())
        GameManagerExtensions::SetWinner(Client(), actorNumber);
}

platform::Task<void> GameManager::BroadcastWhenMaster(int actorNumber) {
    co_await WaitForMasterClient();
    // Asked again after the wait: by now the room may have been left, or the other client may have
    // become master.
    if (InRoom() && Client()->IsMasterClient())
        GameManagerExtensions::SetWinner(Client(), actorNumber);
}

platform::Task<void> GameManager::SceneStart() {
    currentTime = static_cast<float>(platform::Time::TimeSinceStart());
    if (UI::LoadingScreen::Instance)
        UI::LoadingScreen::Instance->ShowLoadingScreen(false, WAITING_TEXT);
    const int actor = Client() ? Client()->LocalActorNumber() : 0;
    recorder->SetIdentity(GameConstants::UniqueRoomCode, actor, LocalNickname());
    recorder->Record("join", {{"master", Client() && Client()->IsMasterClient()}});
    RaceLog("Join Race", LocalNickname() + " is joined the game");
    const float maxWait = static_cast<float>(GameConstants::MaxWaitTimeForOpponentAfterGameStart);
    bool alone = false;
    // Ends either when all players have joined or when the wait has run out with at most this
    // player active. An opponent who is active but not yet ready keeps the loop going beyond the
    // limit.
    while (!IsJoinAllPlayers()) {
        const float waited = static_cast<float>(platform::Time::TimeSinceStart()) - currentTime;
        const platform::Room* current = CurrentRoom();
        if (waited > maxWait && InRoom() && current->ActivePlayerCount() <= 1) {
            HideOverlay();
            platform::Log::Info("Winner from the Player Left ***************");
            RaceLog("Race Completed", "Opponent left the match");
            alone = true;
            // Started as its own task because it may wait for a master and for network views,
            // which must not hold up the start below.
            winnerTask = StartTask(DecideWinner());
            break;
        }
        co_await platform::NextFrame{};
    }
    if (!alone) {
        // The road check finishes elsewhere by setting roadChecked or raceCancelled. If neither
        // happens before the timeout, the race is cancelled here, and a cancelled race never
        // reaches StartRace. A player left alone skips the check.
        CheckRoads();
        const double until = platform::Time::TimeSinceStart() + ROAD_CHECK_TIMEOUT;
        while (!roadChecked && !raceCancelled && platform::Time::TimeSinceStart() < until)
            co_await platform::NextFrame{};
        if (!roadChecked && !raceCancelled) CancelRace();
        if (raceCancelled) {
            HideOverlay();
            co_return;
        }
    }
    StartRace();
    HideOverlay();
    pollTask = StartTask(PollForWinner());
}

// Clears the flags of an earlier result before the server is asked. Without a room or API no
// request goes out, so no timer updates follow either.
void GameManager::StartRace() {
    GameExit = false;
    isWinnerDeclare = false;
    resultOpen = false;
    ShowAmountLoader(true);
    if (!InRoom() || !Api()) return;
    Api()->StartRace(GameConstants::UniqueRoomCode,
                     guard.Wrap([this](std::string_view reply) { OnStartReply(reply); }),
                     guard.Wrap([this](std::string_view error) {
                         recorder->Record("start_reply", {{"error", std::string(error)}});
                         RaceLog("Start Race failed with error", error);
                     }));
}

// Only a readable reply with a status other than 0 starts the timer updates. The interval is set
// first, because NextTimerUpdate reads it.
void GameManager::OnStartReply(std::string_view reply) {
    const auto record = ReadRecord<RaceEndDataParser>(reply);
    recorder->Record("start_reply", {{"reply", std::string(reply)}});
    if (!record) {
        platform::Log::Error("StartRace(): reply not readable");
        return;
    }
    if (record->Status == 0) {
        RaceLog("Start Race failed with status 0", record->Message);
        return;
    }
    RaceLog("Start Race", LocalNickname() + " is in the race.");
    seconds = TimerInterval();
    UpdateRaceTimer();
}

void GameManager::UpdateRaceTimer() {
    if (!InRoom() || !Api()) return;
    Api()->UpdateRaceTimer(
        GameConstants::UniqueRoomCode,
        guard.Wrap([this](std::string_view reply) { OnTimerReply(reply); }),
        [](std::string_view error) { platform::Log::Error("UpdateRaceTimer(): {}", error); });
}

void GameManager::OnTimerReply(std::string_view reply) {
    // The type needs its namespace here: inside the class the plain name finds the method
    // UpdateRaceTimer.
    const auto record = ReadRecord<Korvane::UpdateRaceTimer>(reply);
    if (!record || (record->Status && *record->Status == 0)) {
        platform::Log::Error("UpdateRaceTimer(): {}", reply);
        return;
    }
    // The pending wait is stopped before a new one starts, so at most one update is scheduled.
    // This happens before the status is examined, so updates go on while the race is still
    // running.
    StopTask(updateTimerTask);
    updateTimerTask = StartTask(NextTimerUpdate());
    if (!record->Status || *record->Status != 1 || !record->Data) return;
    const std::string& status = record->Data->Status;
    if (status != "COMPLETED" && status != "CANCELLED") return;
    const platform::Room* current = CurrentRoom();
    if (!current || !Client()) return;
    // Takes the first player who is not the local one, whether active or dropped. With nobody else
    // in the room the reply declares nothing.
    int other = -1;
    for (const auto& [actor, player] : current->players)
        if (actor != Client()->LocalActorNumber()) {
            other = actor;
            break;
        }
    if (other < 0) return;
    int winner = -1;
    const std::string& winnerId = record->Data->UserIdWinner;
    // An empty id gives the win to the other player; the local user's id gives it to this client.
    if (winnerId.empty())
        winner = other;
    else if (winnerId == static_cast<std::string>(GameConstants::UserId))
        winner = Client()->LocalActorNumber();
    else
        return;
    // Already declared here, the result was only open: the end report again reads the amount.
    if (isWinnerDeclare && resultOpen) return EndRace(winner, "UpdateRaceTimer status: " + status);
    DeclareRaceEnd(winner, "UpdateRaceTimer status: " + status);
}

// resultOpen is read once, when the wait begins. A change during the wait has no effect on it,
// which is why OnEndReply restarts the task after setting the flag.
platform::Task<void> GameManager::NextTimerUpdate() {
    // While the server still weighs the result, its final word is asked for sooner.
    co_await platform::WaitSeconds{resultOpen ? std::min(seconds, RESULT_POLL_SECONDS) : seconds};
    UpdateRaceTimer();
}

platform::Task<void> GameManager::DecideWinner() {
    co_await WaitForMasterClient();
    platform::NetworkObjects* objects = platform::NetworkObjects::Current();
    // The network objects are fetched again each frame, since they may not exist yet when the task
    // starts.
    while (!objects || objects->Views().empty()) {
        co_await platform::NextFrame{};
        objects = platform::NetworkObjects::Current();
    }
    if (!Client() || !Client()->IsMasterClient()) co_return;
    const int winner = ChooseWinner();
    if (winner >= 0 || winner == RACE_EXITED_CODE) BroadCastWinner(winner);
}

// Needs existing network objects, which DecideWinner has waited for. A single car wins outright.
// Of two cars with active owners the one further along z wins, so 120 beats 95, and a tie goes to
// the second. If only one owner is active, he wins. With any other number of cars, the sole active
// player wins, or -1 means undecided.
int GameManager::ChooseWinner() const {
    const std::vector<platform::NetworkView*> views = platform::NetworkObjects::Current()->Views();
    if (views.size() == 1) return views[0]->OwnerActorNumber();
    if (views.size() == 2) {
        const platform::NetworkView& first = *views[0];
        const platform::NetworkView& second = *views[1];
        const bool firstActive = first.IsOwnerActive();
        const bool secondActive = second.IsOwnerActive();
        if (firstActive && secondActive) {
            const float a = first.transform().position().z;
            const float b = second.transform().position().z;
            return a > b ? first.OwnerActorNumber() : second.OwnerActorNumber();
        }
        return firstActive ? first.OwnerActorNumber() : second.OwnerActorNumber();
    }
    // A dropped player keeps his seat for a while but is no longer racing: only active ones count.
    const platform::Room* current = CurrentRoom();
    if (!current || current->ActivePlayerCount() != 1) return -1;
    for (const auto& [actor, player] : current->players)
        if (!player.isInactive) return actor;
    return -1;
}

// A second route to the result beside the property event: it reads the winner from the room
// itself, so a change that was not handled is still picked up at the next interval. It stops once
// a winner is declared.
platform::Task<void> GameManager::PollForWinner() {
    for (;;) {
        co_await platform::WaitSeconds{WINNER_POLL_INTERVAL};
        if (isWinnerDeclare) co_return;
        const int winner = GameManagerExtensions::GetWinner(CurrentRoom());
        if (InRoom() && winner >= 0) {
            DeclareRaceEnd(winner, "Race is comepleted. (Init from CheckForWinner CR)");
            co_return;
        }
    }
}

void GameManager::OnRoomPropertiesChanged(const platform::RoomProperties& changes) {
    if (const auto cdt = changes.find("cdt"); cdt != changes.end() && !cdt->second.IsNull())
        recorder->Record("countdown_start", {{"cdt", cdt->second.ToInteger().value_or(0)}});
    if (changes.count(RoomVerdict::ROOM_VERDICT_PROP_KEY))
        if (const std::optional<RoomVerdict> verdict = RoomVerdict::Read(CurrentRoom()))
            recorder->Record("room_verdict", {{"verdict", verdict->text}});
    const auto found = changes.find(GameManagerExtensions::RACE_WINNER_PROP_KEY);
    if (found == changes.end()) return;
    const int winner = GameManagerExtensions::GetWinner(CurrentRoom());
    recorder->Record("winner_property", {{"rcw", winner}, {"declared", isWinnerDeclare}});
    platform::Log::Info("OnRoomPropertiesUpdate : {}", isWinnerDeclare);
    // The change is recorded before this check, so the log also keeps repeated winner writes that
    // have no further effect.
    if (isWinnerDeclare || raceCancelled) return;
    // The exit code names no actor. Whoever receives it after the opponent quit is the winner, so
    // the nickname looked up is the local player's; DeclareRaceEnd does the same mapping for the
    // result.
    const int actor =
        winner == RACE_EXITED_CODE && Client() ? Client()->LocalActorNumber() : winner;
    const platform::RoomPlayer* player = CurrentRoom() ? CurrentRoom()->Player(actor) : nullptr;
    DeclareRaceEnd(winner, (player ? player->nickname : std::string()) + " is win the race.");
}

void GameManager::DeclareRaceEnd(int winner, const std::string& endReason) {
    if (winner == RACE_EXITED_CODE && Client()) winner = Client()->LocalActorNumber();
    if (winner < 0 || raceCancelled) return;
    const platform::Room* current = CurrentRoom();
    // The flag is set before the event is raised, so listeners already see the race as decided. If
    // the winner is no longer in the room, both are skipped, yet the result screen and the report
    // still follow.
    if (current && current->Player(winner)) {
        isWinnerDeclare = true;
        OnRaceEnds.Raise();
    }
    const bool won = Client() && winner == Client()->LocalActorNumber();
    const UISystem::ScreenName screen =
        won ? UISystem::ScreenName::WinnerScreen : UISystem::ScreenName::LoserScreen;
    if (UISystem::ViewController::Instance)
        UISystem::ViewController::Instance->ChangeScreen(screen);
    if (AnalyticsTracker::Instance)
        AnalyticsTracker::Instance->ScreenVisit(UISystem::NameOf(screen), "GameManager");
    EndRace(winner, endReason);
}

// Outside a room nothing is sent and onCallback is not called. Otherwise it runs after the reply
// or the error, or at once when there is no API. Each client reports its own view: "Y" from the
// winner, "N" from the loser.
void GameManager::EndRace(int winner, const std::string& endReason,
                          std::function<void()> onCallback) {
    if (!InRoom()) return;
    Client()->SetRoomProperties({{std::string(GameConstants::RACE_END), true},
                                 {std::string(GameConstants::RACE_WINNER_ID), winner}});
    const std::string status = winner == Client()->LocalActorNumber() ? "Y" : "N";
    // The report carries what the room said beside this client's view, for a dispute.
    const std::optional<RoomVerdict> verdict = RoomVerdict::Read(CurrentRoom());
    const std::string reported = RoomVerdict::WithRoomVerdict(endReason, CurrentRoom());
    recorder->Record("end_report", {{"winner", winner},
                                    {"status", status},
                                    {"reason", reported},
                                    {"room", verdict ? verdict->text : std::string()}});
    if (!Api()) {
        if (onCallback) onCallback();
        return;
    }
    Api()->EndRace(GameConstants::UniqueRoomCode, status, reported,
                   guard.Wrap([this, winner, endReason, onCallback](std::string_view reply) {
                       OnEndReply(winner, endReason, reply);
                       if (onCallback) onCallback();
                   }),
                   guard.Wrap([this, onCallback](std::string_view error) {
                       recorder->Record("end_reply", {{"error", std::string(error)}});
                       RaceLog("Race Ends", "End race failed with " + std::string(error));
                       if (onCallback) onCallback();
                   }));
}

void GameManager::OnEndReply(int, const std::string& endReason, std::string_view reply) {
    recorder->Record("end_reply", {{"reply", std::string(reply)}});
    if (InRoom())
        Client()->SetRoomProperties(
            {{std::string(GameConstants::PLAY_AGAIN_ROOM_NAME), platform::RoomValue(nullptr)}});
    // Three outcomes: an unreadable reply is only logged, status 0 leaves the result open, and any
    // other status settles it.
    const auto record = ReadRecord<RaceEndDataParser>(reply);
    if (!record) {
        RaceLog("Race Ends", "End race data not received from server");
        return;
    }
    if (record->Status == 0) {
        RaceLog("Race Ends",
                fmt::format("End race data received with status: {0}", record->Status));
        // The result is open: the timer update's COMPLETED brings the final word and the amount.
        resultOpen = true;
        StopTask(updateTimerTask);
        updateTimerTask = StartTask(NextTimerUpdate());
        return;
    }
    resultOpen = false;
    RaceLog("Race Ends", endReason);
    // A settled result needs no more timer updates. The amount label becomes visible before its
    // text is written, and a reply without data shows 0.
    StopTask(updateTimerTask);
    ShowAmountLoader(false);
    const int amount = record->Data ? record->Data->winningAmount : 0;
    if (winningAmountLabel) winningAmountLabel->SetText(fmt::format("{}", amount));
}

// Loader and label exclude each other: the loader shows while the amount is awaited, the label
// afterwards.
void GameManager::ShowAmountLoader(bool waiting) {
    if (winningAmountLoader) winningAmountLoader->SetActive(waiting);
    if (winningAmountLabel) winningAmountLabel->gameObject().SetActive(!waiting);
}

// Writes the entry to the local log even without an API. The method hides the record type of the
// same name, hence the qualified name below.
void GameManager::RaceLog(std::string_view activityName, std::string_view message) {
    const std::string json =
        Korvane::RaceLog{std::string(activityName), std::string(message)}.ToJson();
    platform::Log::Info("Activity: {} ", json);
    if (Api()) Api()->RaceLog(GameConstants::UniqueRoomCode, json);
}

}  // namespace Korvane
