#pragma once
// The pre-race countdown ("Race Starting in {0}"), in step on both clients: the master writes the
// server time at which it started into the room, and each client counts from the service's
// clock. Its end releases the vehicles. Every listener of OnRaceCountdownTimerEnds must tolerate
// repeated calls: each client's removal of the start makes every client end once more.
#include "network/RoomSubscriptions.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/rooms/RoomValue.h"

#include <optional>

namespace platform {
class RoomClient;
struct Room;
class Text;
}  // namespace platform

namespace Korvane {

class RaceCountdownTimer : public platform::Component {
public:
    platform::Text* TimerText = nullptr;  ///< hidden outside the countdown
    float WaitDuration = 10;              ///< s

    static inline platform::Event<> OnRaceCountdownTimerStarted;
    static inline platform::Event<> OnRaceCountdownTimerEnds;

    /// Seconds since the room's start ("cdt"), from the service's clock.
    double ElapsedTimeInRound() const;
    double RemainingSecondsInCountdown() const;
    /// A countdown is being shown (the cancellation source exists).
    bool IsCounting() const { return cts.has_value(); }
    /// Starts a countdown run (also on every room change of "cdt").
    void OnRaceCountdownTimerStart();

    /// The room client to count with; the program's client (RoomClient::Current()) when null.
    /// Set it before the component is enabled.
    void UseClient(platform::RoomClient* client) { roomClient = client; }

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    platform::RoomClient* Client() const;
    const platform::Room* CurrentRoom() const;
    platform::Task<void> WaitForPlayersAndStart();
    platform::Task<void> Run();
    void ShowText(bool shown);
    void OnRoomPropertiesChanged(const platform::RoomProperties& changes);

    platform::RoomClient* roomClient = nullptr;
    RoomSubscriptions room;
    std::optional<bool> cts;  ///< created at a countdown's start, disposed at its end
};

}  // namespace Korvane
