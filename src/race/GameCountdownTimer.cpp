/*
 * Counts down a timed race from a start time shared through the room. The end of the pre-race
 * countdown makes the master write that start; the resulting property change starts Run on each
 * client, which redraws the time once a second and finally raises the end event. The time left is
 * recomputed from the server clock on each read, so a late or slow tick adds no drift.
 */
#include "race/GameCountdownTimer.h"

#include "core/GameConstants.h"
#include "network/GameCountdownTimerExtensions.h"
#include "network/RoomPropertyReads.h"
#include "platform/engine/Awaitables.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/RoomClient.h"
#include "platform/widgets/Text.h"
#include "race/CountdownClock.h"
#include "race/RaceCountdownTimer.h"

#include <fmt/format.h>

#include <cmath>

namespace Korvane {
namespace {

constexpr int TIME_EVENT = 1;  ///< RaceType TimeEvent in "rm"
constexpr double RED_BELOW = 5;

}  // namespace

platform::RoomClient* GameCountdownTimer::Client() const {
    return roomClient ? roomClient : platform::RoomClient::Current();
}

const platform::Room* GameCountdownTimer::CurrentRoom() const {
    // While this client's line is down the room as it last knew it stands, so a drop and
    // rejoin neither restarts nor ends a countdown.
    platform::RoomClient* client = Client();
    return client ? client->LastRoom() : nullptr;
}

double GameCountdownTimer::ElapsedTimeInRound() const {
    platform::RoomClient* client = Client();
    // Without a client the clock reads 0, and the room passed below is null as well.
    const uint32_t now = client ? client->ServerTimestamp() : 0;
    return CountdownClock::ElapsedTimeInRound(
        now, GameCountdownTimerExtensions::GetRaceCountdownTimer(CurrentRoom()));
}

double GameCountdownTimer::RemainingSecondsInCountdown() const {
    return CountdownClock::RemainingSecondsInCountdown(WaitDuration, ElapsedTimeInRound());
}

// Rounds down to whole seconds, while the colour is decided on the unrounded value: 65.9 s prints
// 01:05 in black, 4.99 s prints 00:04 in red, and exactly 5 s is still black.
std::string GameCountdownTimer::GetTimer() const {
    const double left = RemainingSecondsInCountdown();
    const auto whole = static_cast<int>(std::floor(left));
    return fmt::format("<color={}>{:02}:{:02}</color>", left < RED_BELOW ? "#FF0000" : "#000000",
                       whole / 60, whole % 60);
}

void GameCountdownTimer::OnStart() {
    WaitDuration = std::trunc(static_cast<float>(GameConstants::RaceTimer));
}

// The text stays hidden until Run shows it. The room subscription needs an attached client;
// without one only the pre-race event is listened to.
void GameCountdownTimer::OnEnable() {
    endsListener = RaceCountdownTimer::OnRaceCountdownTimerEnds.Subscribe(
        [this] { OnPreRaceCountdownEnds(); });
    if (TimerText) TimerText->SetEnabled(false);
    room.Attach(Client());
    if (platform::RoomClient* client = room.Client())
        room.Add(client->roomPropertiesChanged, [this](const platform::RoomProperties& changes) {
            OnRoomPropertiesChanged(changes);
        });
}

void GameCountdownTimer::OnDisable() {
    RaceCountdownTimer::OnRaceCountdownTimerEnds.Unsubscribe(endsListener);
    endsListener = 0;
    room.Clear();
}

// Both clients get this event, but only the master writes the start, so the room holds a single
// start time. A missing race mode reads as -1 and counts as not timed.
void GameCountdownTimer::OnPreRaceCountdownEnds() {
    platform::RoomClient* client = Client();
    if (!client || !client->InRoom() || !client->IsMasterClient()) return;
    if (ReadIntProperty(client->CurrentRoom(), GameConstants::RACE_MODE, -1) != TIME_EVENT) return;
    GameCountdownTimerExtensions::SetRaceCountdownTimer(client);
}

void GameCountdownTimer::OnRoomPropertiesChanged(const platform::RoomProperties& changes) {
    if (changes.count(GameCountdownTimerExtensions::COUNTDOWN_TIMER_PROP_KEY))
        OnRaceCountdownTimerStart();
}

// The key can change more than once and the component may be disabled or on its way out by then,
// so all three conditions are checked before a task starts.
void GameCountdownTimer::OnRaceCountdownTimerStart() {
    if (!TimerStarted && IsActiveAndEnabled() && !gameObject().IsDestroyed()) StartTask(Run());
}

// TimerStarted is still true after the run, which keeps later property changes from starting a
// second one.
platform::Task<void> GameCountdownTimer::Run() {
    if (TimerStarted) co_return;
    TimerStarted = true;
    cts = false;
    if (TimerText) {
        TimerText->SetText("");
        TimerText->SetEnabled(true);
    }
    while (RemainingSecondsInCountdown() > 0) {
        if (TimerText) TimerText->SetText("Time Left\n" + GetTimer());
        co_await platform::WaitSeconds{1};
        // A dropped player keeps his seat and may come back: only one who left counts. While
        // this client's own line is down, the room as it last knew it stands.
        platform::RoomClient* client = Client();
        // Checked after each wait, so a departure is noticed within about a second. Having no room
        // at all counts as a departure too.
        const platform::Room* current = client ? client->LastRoom() : nullptr;
        if (!current || current->PlayerCount() < 2) {
            cts = true;
            if (TimerText) TimerText->SetText("Someone Left the race");
        }
        if (IsCancelled()) break;
    }
    if (TimerText) {
        TimerText->SetText("Let's Go!");
        TimerText->SetEnabled(false);
    }
    // Reset before the event is raised, so a listener that asks IsCancelled gets false even after
    // a cancelled run.
    cts.reset();
    OnGameRaceCountdownTimerEnds.Raise();
    // Listeners are dropped after the raise because the event is static and outlives the scene;
    // whoever needs it next has to subscribe again.
    OnGameRaceCountdownTimerEnds.Clear();
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::GameCountdownTimer, GameCountdownTimer,
                         f.Field("TimerText", &Korvane::GameCountdownTimer::TimerText),
                         f.Field("WaitDuration", &Korvane::GameCountdownTimer::WaitDuration),
                         f.Field("TimerStarted", &Korvane::GameCountdownTimer::TimerStarted));
