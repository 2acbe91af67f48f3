#pragma once
// The race timer of a time-event race ("Time Left\n" and the time), in step on both clients like
// the pre-race countdown: the master writes its start ("gcdt") when the pre-race countdown ends.
// It ends when the time is over, or within a second of a player leaving the room; then
// OnGameRaceCountdownTimerEnds is raised once and loses all its listeners.
#include "network/RoomSubscriptions.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/rooms/RoomValue.h"

#include <optional>
#include <string>

namespace platform {
class RoomClient;
struct Room;
class Text;
}  // namespace platform

namespace Korvane {

class GameCountdownTimer : public platform::Component {
public:
    platform::Text* TimerText = nullptr;
    float WaitDuration = 7;  ///< s; GameConstants::RaceTimer in whole seconds once started
    bool TimerStarted = false;

    static inline platform::Event<> OnGameRaceCountdownTimerEnds;

    double ElapsedTimeInRound() const;
    double RemainingSecondsInCountdown() const;
    /// The time left as "mm:ss" in red below 5 seconds, black otherwise.
    std::string GetTimer() const;
    /// The race-timer run (also on every room change of "gcdt"); starts at most once.
    void OnRaceCountdownTimerStart();
    /// Cancelled because a player left.
    bool IsCancelled() const { return cts && *cts; }

    /// The room client to count with; the program's client (RoomClient::Current()) when null.
    /// Set it before the component is enabled.
    void UseClient(platform::RoomClient* client) { roomClient = client; }

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    platform::RoomClient* Client() const;
    const platform::Room* CurrentRoom() const;
    platform::Task<void> Run();
    void OnPreRaceCountdownEnds();
    void OnRoomPropertiesChanged(const platform::RoomProperties& changes);

    platform::RoomClient* roomClient = nullptr;
    RoomSubscriptions room;
    platform::SubscriptionId endsListener = 0;
    std::optional<bool> cts;  ///< true once cancelled
};

}  // namespace Korvane
