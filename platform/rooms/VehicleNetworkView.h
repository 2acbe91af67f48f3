#pragma once
// The state stream of a vehicle's networked object: the owner sends its pose and velocity at
// every serialisation tick; a replica's body is kinematic and follows the owner's stream by
// interpolation, interpolationDelay behind the newest frames. When frames are late it
// extrapolates with the last velocity for at most maxExtrapolation seconds, then holds; a replica
// further than snapDistance from the owner's newest pose jumps there. On the object of a
// NetworkView; a game record with more fields derives and overrides the two codec hooks.
#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/rooms/NetworkStateObserver.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace platform {

class NetworkView;
class Rigidbody;

class VehicleNetworkView : public Component, public NetworkStateObserver {
public:
    /// What the stream carries of the vehicle's body.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 velocity;  ///< units/s
    };

    float interpolationDelay = 0.15f;  ///< s behind the newest frame
    float maxExtrapolation = 0.25f;    ///< s of dead reckoning when frames are late
    float snapDistance = 12;           ///< units; further from the owner's pose, jump

    /// The pose the replica shows (or the owner's body pose) as of the last update.
    Pose Shown() const { return shown; }
    /// Frames received and kept for interpolation.
    size_t BufferedFrames() const { return frames.size(); }
    /// The replica jumped to the owner's pose this many times.
    int Snaps() const { return snaps; }
    /// The replica is running ahead of the newest frame on its last velocity.
    bool Extrapolating() const { return extrapolating; }

    static constexpr uint8_t POSE_FORMAT = 1;
    static constexpr size_t POSE_SIZE = 23;  ///< format, position, rotation, velocity
    /// The plain pose record of the default codec.
    static void EncodePose(const Pose& pose, std::vector<uint8_t>& out);
    static std::optional<Pose> DecodePose(std::span<const uint8_t> bytes);

    bool WriteState(std::vector<uint8_t>& out) override;
    void ReadState(std::span<const uint8_t> bytes) override;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

protected:
    /// The owner's frame for this tick; a game record overrides both hooks.
    virtual void Encode(const Pose& pose, std::vector<uint8_t>& out) { EncodePose(pose, out); }
    /// Empty for a frame that is not valid.
    virtual std::optional<Pose> Decode(std::span<const uint8_t> bytes) { return DecodePose(bytes); }

    /// After the body was switched for a new role (replica: kinematic; owner: its own setting).
    virtual void OnRoleChanged(bool /*replica*/) {}

    /// The body's pose now (owner side).
    Pose Current() const;
    bool IsReplica() const;

private:
    struct Frame {
        double at = 0;  ///< s, unscaled local time of receipt
        Pose pose;
    };
    void ApplyRole();
    void SwitchBody(bool replica);
    std::optional<Pose> Target(double now);
    void Show(const Pose& pose);

    NetworkView* view = nullptr;
    Rigidbody* body = nullptr;
    std::deque<Frame> frames;
    std::optional<Frame> lastWrite;  ///< owner side
    Pose shown;
    std::optional<bool> replicaRole;  ///< the role the body was last set up for
    bool ownerKinematic = false;      ///< the body's own setting, restored when it becomes ours
    bool extrapolating = false;
    int snaps = 0;
};

}  // namespace platform
