/*
 * Counts down to the race from a start time kept in the room's properties. WaitForPlayersAndStart
 * has the master write that start, while the other client waits for it; the wait or the property
 * change then leads to Run, which shows the time left, raises the end event and clears the start.
 * The time left comes from the server's clock, not from a local counter.
 */
#include "race/RaceCountdownTimer.h"

#include "network/RaceCountdownTimerExtensions.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/RoomClient.h"
#include "platform/widgets/Text.h"
#include "race/CountdownClock.h"
#include "race/RaceReadiness.h"

#include <fmt/format.h>

#include <cmath>

namespace Korvane {
platform::RoomClient* RaceCountdownTimer::Client() const {
    return roomClient ? roomClient : platform::RoomClient::Current();
}

const platform::Room* RaceCountdownTimer::CurrentRoom() const {
    // While this client's line is down the room as it last knew it stands, so a drop and
    // rejoin neither restarts nor ends a countdown.
    platform::RoomClient* client = Client();
    return client ? client->LastRoom() : nullptr;
}

double RaceCountdownTimer::ElapsedTimeInRound() const {
    platform::RoomClient* client = Client();
    const uint32_t now = client ? client->ServerTimestamp() : 0;
    return CountdownClock::ElapsedTimeInRound(
        now, RaceCountdownTimerExtensions::GetCountdownTimer(CurrentRoom()));
}

double RaceCountdownTimer::RemainingSecondsInCountdown() const {
    return CountdownClock::RemainingSecondsInCountdown(WaitDuration, ElapsedTimeInRound());
}

void RaceCountdownTimer::OnEnable() {
    room.Attach(Client());
    if (platform::RoomClient* client = room.Client())
        room.Add(client->roomPropertiesChanged, [this](const platform::RoomProperties& changes) {
            OnRoomPropertiesChanged(changes);
        });
}

void RaceCountdownTimer::OnDisable() {
    room.Clear();
}

void RaceCountdownTimer::OnStart() {
    StartTask(WaitForPlayersAndStart());
}

void RaceCountdownTimer::OnRoomPropertiesChanged(const platform::RoomProperties& changes) {
    // Only the key's presence among the changes counts, not its value, so the removal of the start
    // leads here too.
    if (changes.count(RaceCountdownTimerExtensions::COUNTDOWN_TIMER_PROP_KEY))
        OnRaceCountdownTimerStart();
}

platform::Task<void> RaceCountdownTimer::WaitForPlayersAndStart() {
    while (!RaceReadiness::Current() || !RaceReadiness::Current()->IsJoinAllPlayers())
        co_await platform::NextFrame{};
    // The role must be settled before IsMasterClient() is asked below, as it decides which client
    // writes the start.
    while (!RaceReadiness::Current() || !RaceReadiness::Current()->IsMasterClientSettled())
        co_await platform::NextFrame{};
    platform::RoomClient* client = Client();
    if (client && client->IsMasterClient()) {
        // The master returns without calling Run itself: its countdown begins with the property
        // change that this write brings about.
        if (client->InRoom()) RaceCountdownTimerExtensions::SetCountdownTimer(client);
        co_return;
    }
    // A countdown that is already over has no start any more: it ends at once instead of
    // waiting for a start that never comes.
    while (RaceCountdownTimerExtensions::GetCountdownTimer(CurrentRoom()) == 0 &&
           !RaceCountdownTimerExtensions::GetIsTimerEnds(CurrentRoom()))
        co_await platform::NextFrame{};
    OnRaceCountdownTimerStart();
}

void RaceCountdownTimer::OnRaceCountdownTimerStart() {
    if (IsActiveAndEnabled() && !gameObject().IsDestroyed()) StartTask(Run());
}

void RaceCountdownTimer::ShowText(bool shown) {
    if (TimerText) TimerText->SetEnabled(shown);
}

platform::Task<void> RaceCountdownTimer::Run() {
    // A run started after the end, for instance by the removal of the start, shows no countdown
    // but still raises the end event, so a late client's listeners hear it.
    if (RaceCountdownTimerExtensions::GetIsTimerEnds(CurrentRoom())) {
        ShowText(false);
        OnRaceCountdownTimerEnds.Raise();
        co_return;
    }
    ShowText(true);
    OnRaceCountdownTimerStarted.Raise();
    // IsCounting() asks whether a value exists, so even false marks a running countdown.
    cts = false;
    if (TimerText) TimerText->SetText("");
    ShowText(true);
    platform::Log::Info("RemainingSecondsInCountdown {} : {} : {}", RemainingSecondsInCountdown(),
                        WaitDuration, ElapsedTimeInRound());
    // Recomputed from the server's clock on each pass, so waits slightly longer than a second do
    // not add up. With 9.5 s left the text shows 10, with 8.5 s it shows 8.
    for (double left = RemainingSecondsInCountdown(); left > 0;
         left = RemainingSecondsInCountdown()) {
        // Halves go to the even neighbour, as the default rounding mode does.
        if (TimerText)
            TimerText->SetText(
                fmt::format("Race Starting in {}", static_cast<int>(std::nearbyint(left))));
        co_await platform::WaitSeconds{1};
    }
    if (TimerText) TimerText->SetText("Let's Go!");
    cts.reset();
    // Raised before the last wait, so the vehicles are released while "Let's Go!" is still on
    // screen.
    OnRaceCountdownTimerEnds.Raise();
    co_await platform::WaitSeconds{1};
    ShowText(false);
    platform::RoomClient* client = Client();
    // The end mark goes in before the start is removed: the removal triggers Run again, which must
    // find the mark to take its short way out.
    RaceCountdownTimerExtensions::SetIsTimerEnds(client, true);
    RaceCountdownTimerExtensions::RemoveTimer(client);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::RaceCountdownTimer, RaceCountdownTimer,
                         f.Field("TimerText", &Korvane::RaceCountdownTimer::TimerText),
                         f.Field("WaitDuration", &Korvane::RaceCountdownTimer::WaitDuration));
