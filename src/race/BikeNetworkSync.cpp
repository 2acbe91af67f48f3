/*
 * Carries one bike's state from its owner to the replicas. On the owner WriteState() samples the
 * controller, transform and body; on a replica ReadState() only stores the decoded record, and the
 * next fixed step applies it through FollowRecord(). Ownership is read again in each fixed step
 * and decides whether the controller obeys the rider or the record. The hold is kept in this
 * component as well as in the controller, so it may be set before the controller is known.
 */
#include "race/BikeNetworkSync.h"

#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/NetworkView.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/BikeFollowCamera.h"
#include "platform/vehicles/PlayerVehicles.h"
#include "race/GameManager.h"
#include "race/Minimap.h"

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace {

// Spherical interpolation along the shorter way; close rotations blend linearly.
platform::Quaternion Slerp(platform::Quaternion a, platform::Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so a negative dot is flipped to take the shorter way: -0.5
    // becomes 0.5, an angle of 60 degrees, and at t = 0.5 both weights are about 0.577.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1 - t;
    float wb = t;
    // Above this limit the angle is under about 1.8 degrees and its sine nears zero, so the
    // division is avoided and the linear weights stay; normalising restores unit length.
    if (dot < 0.9995f) {
        const float angle = std::acos(std::min(dot, 1.0f));
        const float s = std::sin(angle);
        wa = std::sin((1 - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    return platform::Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z,
                                wa * a.w + wb * b.w}
        .Normalized();
}

}  // namespace

void BikeNetworkSync::OnCreate() {
    view = GetComponent<platform::NetworkView>();
    bikeControl = GetComponent<platform::BikeController>();
    // Passes on a hold that was requested before the controller was found, when Hold() could only
    // store the flag.
    if (bikeControl && held) bikeControl->SetHeld(true);
    rigid = GetComponent<platform::Rigidbody>();
    correctPlayerPos = transform().position();
    correctPlayerRot = transform().rotation();
    if (view) gameObject().name += std::to_string(view->ViewId());
    // At once: a replica must never look like the local bike, not even for its first frame.
    isMine = IsMine();
    ApplyControl();
}

void BikeNetworkSync::OnStart() {
    isMine = IsMine();
    ApplyControl();
    platform::Log::Info("Bike of {}: {}", PlayerName(), isMine ? "mine" : "a replica");
    if (isMine) Minimap::FollowInScene(gameObject());
}

bool BikeNetworkSync::IsMine() const {
    return view && view->IsMine();
}

std::string BikeNetworkSync::PlayerName() const {
    return view ? view->OwnerNickname() : std::string();
}

double BikeNetworkSync::Now() const {
    return engine().time.unscaledTime;
}

// Exactly one of the two is on: external control for a replica, active control for the local bike.
void BikeNetworkSync::ApplyControl() {
    if (!bikeControl) return;
    bikeControl->SetExternalControl(!isMine);
    bikeControl->activeControl = isMine;
}

void BikeNetworkSync::OnFixedUpdate() {
    KV_PROFILE_SCOPE("BikeNetworkSync::OnFixedUpdate");
    if (!bikeControl) return;
    isMine = IsMine();
    ApplyControl();
    if (isMine) {
        // Tried again in each step until a camera exists, then never again, so a later camera
        // target is not overwritten.
        if (!assign) {
            if (auto* camera = platform::PlayerVehicles::BikeCamera(engine())) {
                camera->SetPlayer(bikeControl);
                assign = true;
            }
        }
    } else if (received) {
        FollowRecord(engine().time.fixedDeltaTime);
    }
}

void BikeNetworkSync::Hold(bool value) {
    held = value;
    // StopTheBike() calls this every frame after the end, so the controller is told only when its
    // state differs.
    if (bikeControl && bikeControl->IsHeld() != value) bikeControl->SetHeld(value);
}

platform::Vector3 BikeNetworkSync::PredictedPosition(double now) const {
    // With the default 0.5 s limit, a velocity of 6 and a record 2 s old give a lead of 3 units. A
    // velocity of 20 after 0.3 s would give 6, which the next step shortens to MAX_LEAD, 4.
    const double ahead = std::clamp(now - updateTime, 0.0, static_cast<double>(maxExtrapolation));
    platform::Vector3 lead = currentVelocity * static_cast<float>(ahead);
    if (const float length = lead.Magnitude(); length > MAX_LEAD) lead = lead * (MAX_LEAD / length);
    return correctPlayerPos + lead;
}

void BikeNetworkSync::FollowRecord(float dt) {
    platform::Transform& own = transform();
    // The distance is measured to the record itself, not to the prediction. A jump also lands on
    // the record, without any lead.
    if (platform::Vector3::Distance(own.position(), correctPlayerPos) < JUMP_DISTANCE) {
        // A step of 0.02 s closes a tenth of the gap; from 0.2 s on the share is capped at 1, so
        // the glide cannot overshoot.
        const float share = std::clamp(dt * GLIDE_RATE, 0.0f, 1.0f);
        own.SetPosition(platform::Vector3::Lerp(own.position(), PredictedPosition(Now()), share));
        own.SetRotation(Slerp(own.rotation(), correctPlayerRot, share));
    } else {
        own.SetPosition(correctPlayerPos);
        own.SetRotation(correctPlayerRot);
        ++jumps;
    }
    // Inputs, crash state and wheels are copied after a glide and a jump alike, and without
    // blending.
    bikeControl->accelBack = accelBack;
    bikeControl->steerAmount = steerAmount;
    bikeControl->accelFwd = accelFwd;
    bikeControl->crash = crash;
    if (bikeControl->frontWheel) bikeControl->frontWheel->localRotation = frontWheelRotation;
    if (bikeControl->backWheel) bikeControl->backWheel->localRotation = backWheelRotation;
}

bool BikeNetworkSync::WriteState(std::vector<uint8_t>& out) {
    if (!bikeControl) return false;
    BikeNetworkState s;
    s.accelBack = bikeControl->accelBack;
    s.steerAmount = bikeControl->steerAmount;
    s.accelFwd = bikeControl->accelFwd;
    s.crash = bikeControl->crash;
    s.position = transform().position();
    s.rotation = transform().rotation();
    s.velocity = rigid && rigid->IsSimulated() ? rigid->velocity() : platform::Vector3{};
    if (bikeControl->frontWheel) s.frontWheelRotation = bikeControl->frontWheel->localRotation;
    if (bikeControl->backWheel) s.rearWheelRotation = bikeControl->backWheel->localRotation;
    const auto bytes = s.Encode();
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

void BikeNetworkSync::ReadState(std::span<const uint8_t> bytes) {
    if (!bikeControl) return;
    // An undecodable record changes nothing: the last good one stays in force and its age keeps
    // growing.
    const std::optional<BikeNetworkState> s = BikeNetworkState::Decode(bytes);
    if (!s) return;
    accelBack = s->accelBack;
    steerAmount = s->steerAmount;
    accelFwd = s->accelFwd;
    crash = s->crash;
    correctPlayerPos = s->position;
    correctPlayerRot = s->rotation;
    currentVelocity = s->velocity;
    frontWheelRotation = s->frontWheelRotation;
    backWheelRotation = s->rearWheelRotation;
    // Stamped with the local clock on arrival, so the prediction needs no clock shared with the
    // owner.
    updateTime = Now();
    received = true;
}

void BikeNetworkSync::Report(platform::Collider& other) {
    // Enter, stay and exit all lead here, so the flag lets only the first contact with the line
    // through. Other colliders leave it unset.
    if (isTriggered || !other.gameObject().CompareTag(FINISHING_LINE_TAG) || !view) return;
    isTriggered = true;
    platform::Log::Info("{} crossed the finishing line", PlayerName());
    if (GameManager::instance) GameManager::instance->BroadCastWinner(view->OwnerActorNumber());
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::BikeNetworkSync, BikeNetworkSync,
                         f.Field("maxExtrapolation", &Korvane::BikeNetworkSync::maxExtrapolation));
