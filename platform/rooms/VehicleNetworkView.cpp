/*
 * Streams a vehicle's pose from its owner and plays it back with a delay on replicas. WriteState
 * samples and encodes the owner's pose; ReadState only decodes and buffers frames, stamped with
 * the local time of receipt, unless the distance calls for a jump. OnUpdate then asks Target for
 * the pose at the delayed time and shows it. It applies the role first, so a change of owner
 * switches the body before any pose is set.
 */
#include "platform/rooms/VehicleNetworkView.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/StateReader.h"
#include "platform/rooms/StateWriter.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Target drops old frames only when it interpolates, so the buffer needs its own bound; at 10 Hz
// this is 1.6 s.
constexpr size_t MAX_FRAMES = 16;

// Normalised linear blend along the shorter arc: at 10 Hz the steps are small enough.
Quaternion Blend(Quaternion a, Quaternion b, float t) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float s = dot < 0 ? -1.0f : 1.0f;
    return Quaternion{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t,
                      a.z + (s * b.z - a.z) * t, a.w + (s * b.w - a.w) * t}
        .Normalized();
}

}  // namespace

void VehicleNetworkView::EncodePose(const Pose& pose, std::vector<uint8_t>& out) {
    StateWriter w(out);
    w.U8(POSE_FORMAT);
    w.Position(pose.position);
    w.Rotation(pose.rotation);
    w.Velocity(pose.velocity);
}

std::optional<VehicleNetworkView::Pose> VehicleNetworkView::DecodePose(
    std::span<const uint8_t> bytes) {
    // 23 bytes: 1 for the format, 12 for the position, 4 for the rotation, 6 for the velocity.
    if (bytes.size() != POSE_SIZE) return std::nullopt;
    StateReader r(bytes);
    if (r.U8() != POSE_FORMAT) return std::nullopt;
    Pose p;
    p.position = r.Position();
    p.rotation = r.Rotation();
    p.velocity = r.Velocity();
    // The size is already right here, so this rejects a position that is not finite.
    if (!r.Done()) return std::nullopt;
    return p;
}

void VehicleNetworkView::OnCreate() {
    view = GetComponent<NetworkView>();
    body = GetComponent<Rigidbody>();
    // Gives the first received frame a pose to measure its snap distance from.
    shown = Current();
    ApplyRole();  // a replica is kinematic from its first step
}

void VehicleNetworkView::OnDestroy() {
    view = nullptr;
    body = nullptr;
}

bool VehicleNetworkView::IsReplica() const {
    // An object without a view, or whose view has no Objects(), counts as the owner's and keeps
    // moving by itself.
    return view && view->Objects() && !view->IsMine();
}

VehicleNetworkView::Pose VehicleNetworkView::Current() const {
    Pose p;
    const Transform& t = transform();
    p.position = t.position();
    p.rotation = t.rotation();
    if (body && body->IsSimulated() && !body->isKinematic) p.velocity = body->velocity();
    return p;
}

// A body that is not simulated (or kinematic) reports no velocity: the motion since the last
// frame stands in for it, so replicas can still run ahead on it.
bool VehicleNetworkView::WriteState(std::vector<uint8_t>& out) {
    if (IsReplica()) return false;
    shown = Current();
    const double now = engine().time.unscaledTime;
    const bool simulated = body && body->IsSimulated() && !body->isKinematic;
    // Two units in 0.1 s give 20 units/s; two writes at the same time would divide by zero.
    if (!simulated && lastWrite && now > lastWrite->at)
        shown.velocity = (shown.position - lastWrite->pose.position) *
                         static_cast<float>(1.0 / (now - lastWrite->at));
    lastWrite = Frame{now, shown};
    Encode(shown, out);
    return true;
}

void VehicleNetworkView::ReadState(std::span<const uint8_t> bytes) {
    const std::optional<Pose> pose = Decode(bytes);
    if (!pose) return;
    const double now = engine().time.unscaledTime;
    // The shown pose trails by the delay, so snapDistance must exceed the way driven in it: at 60
    // units/s, 0.15 s is already 9 units.
    if (Vector3::Distance(shown.position, pose->position) > snapDistance) {
        frames.clear();
        ++snaps;
        Show(*pose);
    }
    frames.push_back({now, *pose});
    while (frames.size() > MAX_FRAMES)
        frames.pop_front();
}

// A replica's body is moved by its Transform; the owner's own setting comes back with the role.
void VehicleNetworkView::ApplyRole() {
    const bool replica = IsReplica();
    // Empty at first, so the first call always sets the body up. Later calls pass only on a
    // change; otherwise SwitchBody would save its own kinematic flag as the owner's.
    if (replicaRole == replica) return;
    replicaRole = replica;
    if (!replica) frames.clear();
    if (body) SwitchBody(replica);
    OnRoleChanged(replica);
}

void VehicleNetworkView::SwitchBody(bool replica) {
    if (replica) {
        ownerKinematic = body->isKinematic;
        body->isKinematic = true;
        if (body->IsSimulated()) {
            body->SetVelocity({});
            body->SetAngularVelocity({});
        }
    } else {
        body->isKinematic = ownerKinematic;
    }
}

std::optional<VehicleNetworkView::Pose> VehicleNetworkView::Target(double now) {
    extrapolating = false;
    if (frames.empty()) return std::nullopt;
    const double at = now - interpolationDelay;
    // After a start or a jump, the oldest pose holds until the delay has passed.
    if (at <= frames.front().at) return frames.front().pose;
    const Frame& newest = frames.back();
    if (at >= newest.at) {
        // With the newest frame 0.3 s behind the delayed time, only 0.25 s is applied, 5 units at
        // 20 units/s. The flag below stays true while the pose then holds.
        const double ahead = std::min<double>(at - newest.at, maxExtrapolation);
        extrapolating = at - newest.at > 1e-9;
        Pose p = newest.pose;
        p.position = p.position + p.velocity * static_cast<float>(ahead);
        return p;
    }
    // At least two frames exist here, since a single one is both oldest and newest and has
    // returned above. The newest is later than the wanted time, which ends the loop.
    size_t i = 1;
    while (frames[i].at < at)
        ++i;
    const Frame& a = frames[i - 1];
    const Frame& b = frames[i];
    // Frames at 10.0 and 10.1 with a wanted time of 10.025 give 0.25.
    const float t = b.at > a.at ? static_cast<float>((at - a.at) / (b.at - a.at)) : 1.0f;
    const Pose blended{Vector3::LerpUnclamped(a.pose.position, b.pose.position, t),
                       Blend(a.pose.rotation, b.pose.rotation, t),
                       Vector3::LerpUnclamped(a.pose.velocity, b.pose.velocity, t)};
    // Done after blending because a and b refer into the deque. Frame a stays, as the next update
    // may fall between the same two.
    frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(i - 1));
    return blended;
}

void VehicleNetworkView::Show(const Pose& pose) {
    shown = pose;
    transform().SetPosition(pose.position);
    transform().SetRotation(pose.rotation);
}

void VehicleNetworkView::OnUpdate() {
    ApplyRole();
    if (!IsReplica()) {
        shown = Current();
        return;
    }
    // With no frames buffered the replica stays where it is.
    if (std::optional<Pose> target = Target(engine().time.unscaledTime)) Show(*target);
}

}  // namespace platform

KV_REGISTER_COMPONENT_AS(platform::VehicleNetworkView, VehicleNetworkView,
                         f.Field("interpolationDelay",
                                 &platform::VehicleNetworkView::interpolationDelay),
                         f.Field("maxExtrapolation",
                                 &platform::VehicleNetworkView::maxExtrapolation),
                         f.Field("snapDistance", &platform::VehicleNetworkView::snapDistance));
