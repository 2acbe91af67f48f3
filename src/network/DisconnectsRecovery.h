#pragma once
// Brings the player back after an unexpected drop of the multiplayer connection: back into the
// room he was in with the same actor number (reconnect-and-rejoin) when that is worth trying,
// otherwise a plain reconnect followed by a rejoin of the last room by name. The drop is noticed
// in the room client's callbacks and handled on the next frame, never inside them. Works on the
// program's room client and hears it only while enabled.
#include "network/RoomSubscriptions.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/rooms/ClientState.h"
#include "platform/rooms/Room.h"

#include <string>
#include <string_view>

namespace Korvane {

class DisconnectsRecovery : public platform::Component {
public:
    static inline DisconnectsRecovery* Instance = nullptr;

    /// A plain reconnect reached the master server.
    static inline platform::Event<> OnReconnection;
    /// A join by name failed (a rejoin or any other; not random joins nor creations).
    static inline platform::Event<> OnRejoinRoomFailed;
    /// Back in the room: after reconnect-and-rejoin, or the rejoin by name after a reconnect.
    static inline platform::Event<> OnRejoinRoomSuccess;

    // Set in the scene.
    bool skipRejoinChecks = false;    ///< always reconnect-and-rejoin, without the checks
    bool persistenceEnabled = false;  ///< a rejoin is worth it even with nobody else active
    int minTimeRequiredToRejoin = 0;  ///< ms; a time-to-live at or below is too short

    bool rejoinCalled = false;     ///< a reconnect-and-rejoin is in flight
    bool reconnectCalled = false;  ///< a plain reconnect is in flight
    bool wasInRoom = false;
    bool pendingAction = false;  ///< a drop waits for the next frame
    platform::DisconnectCause lastDisconnectCause = platform::DisconnectCause::None;

    /// Requests in a row that ended in a new drop; the next one waits RetryDelay of them.
    int failedTries = 0;
    double nextTryAt = 0;  ///< s of unscaled engine time

    /// Seconds between a failed request and the next: RETRY_DELAY_MIN doubling per failure up
    /// to RETRY_DELAY_MAX, stretched by RETRY_JITTER * `jitter` (in [-1, 1]) so that clients
    /// dropped together do not come back in step.
    static double RetryDelay(int failedTries, double jitter);
    static constexpr double RETRY_DELAY_MIN = 0.25;  ///< s
    static constexpr double RETRY_DELAY_MAX = 4;     ///< s
    static constexpr double RETRY_JITTER = 0.2;

    enum class Recovery { ReconnectAndRejoin, Reconnect };
    /// What a drop from `room` calls for; `localActor` is this client's seat in it.
    static Recovery Choose(const platform::Room* room, int localActor, bool skipRejoinChecks,
                           bool persistenceEnabled, int minTimeRequiredToRejoin);

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool IsInstance() const { return Instance == this; }
    void Listen(platform::RoomClient& client);
    void OnStateChanged(platform::ClientState from, platform::ClientState to);
    void OnDisconnected(platform::DisconnectCause cause);
    void OnConnectedToMaster();
    void OnJoinedRoom();
    void OnJoinRoomFailed(int code, const std::string& message);
    void HandleDisconnect();
    void CheckAndRejoin();
    void RequestFailed(std::string_view line, platform::DisconnectCause cause);
    void ServiceReached();
    bool RepeatedFailure() const;

    RoomSubscriptions room;
    bool lastRoomRejoinCalled = false;   ///< the rejoin by name after a plain reconnect
    std::string_view lastFailureLogged;  ///< in the current series of failed requests (a literal)
};

}  // namespace Korvane
