#pragma once
// A bike's part in a race, on the root of every networked bike template beside its NetworkView,
// Rigidbody and BikeController. The owner rides it and streams BikeNetworkState at every
// serialisation tick; a replica is driven from outside: it glides towards where the owner's last
// record says it is now (dead reckoning on that record's velocity, for a bounded time), jumps
// there when it is too far off, and shows the owner's inputs, crash state and wheels. Every client
// reports the finishing line once for both bikes, with the owner's actor number.
#include "network/BikeNetworkState.h"
#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/rooms/NetworkStateObserver.h"

#include <string>

namespace platform {
class BikeController;
class NetworkView;
class Rigidbody;
}  // namespace platform

namespace Korvane {

class BikeNetworkSync : public platform::Component, public platform::NetworkStateObserver {
public:
    static constexpr const char* FINISHING_LINE_TAG = "FinishingLine";
    static constexpr float JUMP_DISTANCE = 5;  ///< units; further from the record, jump
    static constexpr float GLIDE_RATE = 5;     ///< share per second the replica closes
    /// units the prediction may lead the record: below the jump distance, so that a late stream
    /// at speed cannot make the replica jump back and forth.
    static constexpr float MAX_LEAD = 4;

    /// s a replica keeps moving on the last record's velocity; then it waits where it is, so a
    /// stalled stream cannot carry the bike off the road.
    float maxExtrapolation = 0.5f;

    bool isMine = false;
    float accelFwd = 0;
    float accelBack = 0;
    float steerAmount = 0;
    bool crash = false;
    platform::Vector3 correctPlayerPos;
    platform::Quaternion correctPlayerRot;
    platform::Vector3 currentVelocity;
    double updateTime = 0;  ///< s, local time of the last record
    platform::Rigidbody* rigid = nullptr;
    platform::BikeController* bikeControl = nullptr;
    platform::Quaternion frontWheelRotation;
    platform::Quaternion backWheelRotation;
    bool assign = false;
    bool isTriggered = false;

    const platform::Vector3& CorrectPlayerPos() const { return correctPlayerPos; }
    /// The nickname of the bike's owner in the room.
    std::string PlayerName() const;
    bool IsMine() const;
    platform::NetworkView* View() const { return view; }
    /// A record has arrived (replica).
    bool HasRecord() const { return received; }
    /// Times the replica jumped to the record instead of gliding.
    int Jumps() const { return jumps; }
    /// Where the record says the bike is at local time `now`.
    platform::Vector3 PredictedPosition(double now) const;
    /// Holds the bike for the race (before the start, after the end): the bike controller's
    /// hold, so brakes are on and nothing its rider does is written or streamed.
    void Hold(bool value);
    bool IsHeld() const { return held; }

    bool WriteState(std::vector<uint8_t>& out) override;
    void ReadState(std::span<const uint8_t> bytes) override;

    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnTriggerEnter(platform::Collider& other) override { Report(other); }
    void OnTriggerStay(platform::Collider& other) override { Report(other); }
    void OnTriggerExit(platform::Collider& other) override { Report(other); }

private:
    void ApplyControl();
    void FollowRecord(float dt);
    void Report(platform::Collider& other);
    double Now() const;

    platform::NetworkView* view = nullptr;
    bool received = false;
    bool held = false;
    int jumps = 0;
};

}  // namespace Korvane
