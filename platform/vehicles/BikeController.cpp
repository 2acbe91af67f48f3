/*
 * Simulates a motorbike in two halves. The component runs at each fixed step: it checks that the
 * physics objects are still current, turns a reported crash into the crash state, and hands
 * filtered inputs to Dynamics. Dynamics then runs inside the physics step, applies springs, drive,
 * grip and balance to the Bullet body, and leaves its results for the component to read at the
 * next fixed step. Dynamics works in m/s and radians, while the tuning limits and the getters use
 * km/h and degrees.
 */
#include "platform/vehicles/BikeController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/vehicles/GroundRaycaster.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float KMH_PER_MS = 3.6f;
constexpr float GRAVITY = 9.81f;        ///< m/s², for the lean of a turn and the tyre load
constexpr float ROLLING_STOP = 0.5f;    ///< m/s below which reverse input backs up, not brakes
constexpr float CRASH_FRICTION = 0.8f;  ///< share of the load that slows a fallen bike

// NaN and infinity become 0 rather than a bound, so a broken input cannot spread into the body's
// velocities.
float Clamp(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}

// Share of the engine force left near a speed limit. With a limit of 100 it is 1 up to 90, 0.5 at
// 95 and 0 from 100 on; a limit of zero or less gives no drive at all.
float EngineFade(float speedKmh, float limitKmh) {
    if (limitKmh <= 0) return 0;
    return Clamp((limitKmh - speedKmh) / (0.1f * limitKmh), 0, 1);
}

}  // namespace

// The per-step physics, run by the world inside its step (an action), so the impulses act on
// the velocities Bullet is about to integrate.
class BikeController::Dynamics : public btActionInterface {
public:
    struct Inputs {
        float throttle = 0, reverse = 0, steerDegrees = 0;
        bool brake = false, crashed = false, external = false;
    };

    Dynamics(Engine& engine, PhysicsSystem& physics, btRigidBody& body, const Rigidbody& self,
             const BikeTuning& tuning, uint32_t roadLayers)
        : engine(engine),
          physics(physics),
          body(body),
          raycaster(physics.World(), self, roadLayers),
          tuning(tuning) {
        physics.AddAction(this);
    }
    ~Dynamics() override {
        // The physics may have gone first, with the last body of the engine.
        if (PhysicsSystem::Find(engine) == &physics) physics.RemoveAction(this);
    }

    // The order matters: Frame supplies the axes and lean the rest work with, and Suspension
    // counts the contacts that decide whether the tyres can act. The forward speed is stored last,
    // after this step's own impulses, as the reference for the next crash check.
    void updateAction(btCollisionWorld*, btScalar dt) override {
        if (inputs.external || body.isStaticOrKinematicObject() || dt <= 0) return;
        Frame();
        Suspension(dt);
        if (inputs.crashed) {
            crashTime += dt;
            Slide(dt);
        } else {
            crashTime = 0;
            if (contacts > 0) {
                Drive(dt);
                Balance(dt);
            }
            CheckCrash(dt);
        }
        lastForward = body.getLinearVelocity().dot(heading);
    }
    void debugDraw(btIDebugDraw*) override {}

    // Inputs, set before each step.
    Inputs inputs;
    // Results of the last step.
    int contacts = 0;
    float lean = 0;  ///< radians, positive right
    // Only a request: OnFixedUpdate turns it into the controller's crash state and clears it.
    bool crashNow = false;
    float crashTime = 0;  ///< seconds in the current crash
    bool hasRoadPose = false;
    btVector3 roadPosition{0, 0, 0};
    btVector3 roadHeading{0, 0, 1};

    Engine& engine;
    PhysicsSystem& physics;
    btRigidBody& body;

private:
    void Frame() {
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        const btVector3 forward = basis.getColumn(2);
        btVector3 flat(forward.x(), 0, forward.z());
        // When the bike points almost straight up or down, its flattened forward has no usable
        // direction, so the previous heading stays.
        if (flat.length2() > 1e-4f) heading = flat.normalized();
        right = btVector3(0, 1, 0).cross(heading);
        // The up axis has a share along right equal to the sine of the lean: 0 when upright, 0.5
        // at 30 degrees to the right. The clamp keeps rounding from pushing asin out of its range.
        lean = std::asin(Clamp(basis.getColumn(1).dot(right), -1, 1));
    }

    void Suspension(float dt) {
        contacts = 0;
        const btTransform& pose = body.getWorldTransform();
        const float reach = tuning.suspensionRestLength + tuning.wheelRadius;
        // Stiffness and damping are per kilogram, so each wheel carries half the mass. At rest
        // with the default tuning each spring is compressed by 9.81 / 30 = 0.33 m of its 0.67 m
        // reach.
        const float perWheel = tuning.mass * 0.5f;
        for (float along : {tuning.wheelBase * 0.5f, -tuning.wheelBase * 0.5f}) {
            const btVector3 mount = pose * btVector3(0, tuning.mountHeight, along);
            btVehicleRaycaster::btVehicleRaycasterResult hit;
            if (!raycaster.castRay(mount, mount - btVector3(0, reach, 0), hit)) continue;
            ++contacts;
            const float compression = reach * (1 - hit.m_distFraction);
            const btVector3 arm = heading * along;  // on the centre line: no roll from springs
            const float rising = body.getVelocityInLocalPoint(arm).y();
            const float force = perWheel * (tuning.suspensionStiffness * compression -
                                            tuning.suspensionDamping * rising);
            // A spring can only push. On a fast rebound the damping outweighs it, and the negative
            // force would pull the bike down to the road.
            if (force > 0) body.applyImpulse(btVector3(0, force * dt, 0), arm);
        }
        if (contacts > 0) {
            // One wheel on the road is enough. This also runs during a crash, so the remembered
            // pose follows a bike that slides along the road.
            hasRoadPose = true;
            roadPosition = pose.getOrigin();
            roadHeading = heading;
            offRoadTime = 0;
        } else {
            offRoadTime += dt;
        }
    }

    void Drive(float dt) {
        const btVector3 v = body.getLinearVelocity();
        const float forward = v.dot(heading);
        const float m = tuning.mass;
        float force = 0;
        // Caps the brakes so they stop the bike without throwing it backwards. At 0.1 m/s, 220 kg
        // and a step of 0.02 s it is 1100 N, so a 2400 N brake applies only 1100.
        const float stopAll = std::fabs(forward) * m / dt;  // what halts the bike in one step
        if (inputs.brake) {
            force = -std::copysign(std::min(tuning.brakeForce, stopAll), forward);
        } else {
            force = tuning.engineForce * inputs.throttle *
                    EngineFade(forward * KMH_PER_MS, tuning.topSpeed);
            if (inputs.reverse > 0) {
                if (forward > ROLLING_STOP)
                    force -= std::min(tuning.brakeForce * inputs.reverse, stopAll);
                else
                    force -= tuning.reverseForce * inputs.reverse *
                             EngineFade(-forward * KMH_PER_MS, tuning.reverseTopSpeed);
            }
        }
        body.applyCentralImpulse(heading * (force * dt));
        const float sideways = v.dot(right);
        // The tyres cancel all sideways speed up to this impulse; beyond it the bike drifts. With
        // grip 1.2 and a step of 0.02 s they can remove about 0.24 m/s per step.
        const float limit = tuning.grip * m * GRAVITY * dt;
        body.applyCentralImpulse(right * Clamp(-sideways * m, -limit, limit));
    }

    void Balance(float dt) {
        const float forward = body.getLinearVelocity().dot(heading);
        const float steer = inputs.steerDegrees * Quaternion::DEG_TO_RAD;
        // Yaw rate of a single-track vehicle: at 10 m/s with 5 degrees of steering and a 1.4 m
        // wheelbase it is about 0.62 rad/s. The lean that balances this turn is atan(10 * 0.62 /
        // 9.81), about 32 degrees.
        const float yawTarget = forward * std::tan(steer) / std::max(0.1f, tuning.wheelBase);
        btVector3 w = body.getAngularVelocity();
        // Share of the gap closed in this step, 0.16 for a response of 8 and a step of 0.02 s.
        // Capping it at 1 prevents overshoot on long steps.
        const float follow = Clamp(tuning.yawResponse * dt, 0, 1);
        const float yaw = w.y() + (yawTarget - w.y()) * follow;
        const float maxLean = tuning.maxLeanAngle * Quaternion::DEG_TO_RAD;
        const float leanTarget = Clamp(std::atan(forward * yawTarget / GRAVITY), -maxLean, maxLean);
        // Turning about +heading tilts the top to the left, hence the sign.
        const float roll = (lean - leanTarget) * tuning.leanResponse;
        // Replaces only the spin about the heading. The heading is horizontal, so setting the yaw
        // afterwards leaves this roll untouched.
        w += heading * (roll - w.dot(heading));
        w.setY(yaw);
        // Springs alone let it pitch for long; a little damping settles it.
        w -= right * (w.dot(right) * Clamp(4 * dt, 0, 1));
        body.setAngularVelocity(w);
    }

    void Slide(float dt) {
        if (contacts == 0) return;
        btVector3 v = body.getLinearVelocity();
        const btVector3 flat(v.x(), 0, v.z());
        const float speed = flat.length();
        if (speed < 1e-4f) return;
        // Friction takes away at most the speed that is left, so a sliding bike comes to rest
        // instead of reversing.
        const float slow = std::min(speed, CRASH_FRICTION * GRAVITY * dt);
        body.applyCentralImpulse(-flat / speed * (slow * tuning.mass));
    }

    void CheckCrash(float dt) {
        const float forward = body.getLinearVelocity().dot(heading);
        // Dropping from 20 to 19 m/s within 0.02 s is 50 m/s², above the default limit of 40. The
        // bike's own braking is part of this figure, but 2400 N on 220 kg makes only about 11.
        const float lost = (lastForward - forward) / dt;
        const bool tooFarOver = std::fabs(lean) > tuning.crashLeanAngle * Quaternion::DEG_TO_RAD;
        const bool offRoad = offRoadTime > tuning.offRoadCrashTime;
        // Speed lost while rolling backwards or standing does not count as a hit.
        const bool hit = lastForward > 0 && lost > tuning.hardHitDeceleration;
        crashNow = tooFarOver || offRoad || hit;
    }

    GroundRaycaster raycaster;
    // A reference to the controller's own record, so changed settings are seen at the next physics
    // step.
    const BikeTuning& tuning;
    btVector3 heading{0, 0, 1};
    btVector3 right{1, 0, 0};
    float offRoadTime = 0;
    // Starting at 0 keeps a freshly built Dynamics from reporting a hit in its first step.
    float lastForward = 0;
};

// Both are defined here because the unique_ptr member needs the complete Dynamics type to destroy
// it.
BikeController::BikeController() = default;
BikeController::~BikeController() = default;

void BikeController::OnCreate() {
    body = GetComponent<Rigidbody>();
    if (!body) body = gameObject().AddComponent<Rigidbody>();
}

void BikeController::OnEnable() {
    body = GetComponent<Rigidbody>();
}

void BikeController::OnDisable() {
    // Destroying Dynamics takes its action out of the physics, so a disabled bike gets no more
    // forces from it; the next fixed step builds a new one.
    dynamics.reset();
}

void BikeController::SetExternalControl(bool value) {
    externalControl = value;
    if (body) body->isKinematic = value;
}

// Releasing also zeroes the inputs, so nothing entered before or during the hold carries over.
void BikeController::SetHeld(bool value) {
    held = value;
    accelFwd = 0;
    accelBack = 0;
    steerAmount = 0;
    brake = value;
}

void BikeController::Build() {
    // The old action goes first, so two of them never act on the same body.
    dynamics.reset();
    PhysicsSystem& physics = PhysicsSystem::Get(engine());
    physics.SyncTransforms();  // a pending move first, as for the car (CarController::Build)
    body->mass = tuning.mass;
    physics.SyncTransforms();
    btRigidBody* chassis = physics.BodyOf(*body);
    // Without a Bullet body dynamics stays empty, and OnFixedUpdate tries again at the next step.
    if (!chassis) return;
    dynamics = std::make_unique<Dynamics>(engine(), physics, *chassis, *body, tuning, roadLayers);
}

void BikeController::OnFixedUpdate() {
    KV_PROFILE_SCOPE("BikeController::FixedUpdate");
    if (!body || !body->IsSimulated()) {
        dynamics.reset();
        return;
    }
    // Catches a flag that was set directly, or before the body was known, without
    // SetExternalControl.
    if (body->isKinematic != externalControl) body->isKinematic = externalControl;
    PhysicsSystem* physics = PhysicsSystem::Find(engine());
    // Dynamics keeps bare references to the physics and the Bullet body, so it is rebuilt once
    // either is no longer the current one. If there is no physics, the pointer comparison already
    // differs and BodyOf is not called on null.
    if (!dynamics || &dynamics->physics != physics || physics->BodyOf(*body) != &dynamics->body)
        Build();
    if (!dynamics) return;
    const float dt = engine().time.fixedDeltaTime;
    if (!externalControl) {
        if (dynamics->crashNow) crash = true;
        dynamics->crashNow = false;
        if (crash && tuning.autoRecoverTime > 0 && dynamics->crashTime >= tuning.autoRecoverTime)
            Recover();
    }
    const bool driven = activeControl && !externalControl && !crash && !held;
    const float steer = driven ? Clamp(steerAmount, -1, 1) : 0;
    // With the default settings the 25 degree limit becomes 12.5 at 25 km/h and 6.25 at 75 km/h.
    const float fade = 1 + std::fabs(ForwardSpeed()) / std::max(1.0f, tuning.steerFadeSpeed);
    const float target = steer * tuning.maxSteerAngle / fade;
    const float turn = 180 * dt;  // the rider turns the bars quickly
    // At most 3.6 degrees per step of 0.02 s, so full lock from straight takes 7 steps. When the
    // rider loses control the bars swing back at the same rate.
    steerAngle += Clamp(target - steerAngle, -turn, turn);
    Dynamics::Inputs& in = dynamics->inputs;
    in.throttle = driven ? Clamp(accelFwd, 0, 1) : 0;
    in.reverse = driven ? Clamp(std::fabs(accelBack), 0, 1) : 0;
    // A hold brakes even though driven is false then; the rider's brake counts only while driving.
    in.brake = (held && !externalControl) || (driven && brake);
    in.steerDegrees = steerAngle;
    in.crashed = crash;
    in.external = externalControl;
    SpinWheels(dt);
}

void BikeController::SpinWheels(float dt) {
    // A replica's wheel models are set by whoever sets its pose.
    if (externalControl) return;
    // The rest rotation is taken once, before the first spin. Taking it again later would add the
    // accumulated turning to the rest pose.
    if (!restTaken) {
        if (frontWheel) frontRest = frontWheel->localRotation;
        if (backWheel) backRest = backWheel->localRotation;
        restTaken = true;
    }
    const float radius = std::max(0.05f, tuning.wheelRadius);
    // At 36 km/h, which is 10 m/s, a step of 0.02 s rolls 0.2 m; on a 0.32 m wheel that is 0.625
    // radians, about 36 degrees.
    const float degrees = ForwardSpeed() / KMH_PER_MS * dt / radius / Quaternion::DEG_TO_RAD;
    // Wrapping keeps the angle small, so float precision does not fade over a long ride.
    frontSpin = std::fmod(frontSpin + degrees, 360.0f);
    backSpin = std::fmod(backSpin + degrees, 360.0f);
    if (frontWheel)
        frontWheel->localRotation = frontRest * Quaternion::AngleAxis(steerAngle, Vector3::Up()) *
                                    Quaternion::AngleAxis(frontSpin, Vector3::Right());
    if (backWheel)
        backWheel->localRotation = backRest * Quaternion::AngleAxis(backSpin, Vector3::Right());
}

void BikeController::Recover() {
    crash = false;
    if (!body) return;
    Vector3 position = transform().position();
    Vector3 heading = transform().forward();
    if (dynamics) {
        // A crash reported but not yet taken over would otherwise set the state again at the next
        // fixed step.
        dynamics->crashNow = false;
        dynamics->crashTime = 0;
        if (dynamics->hasRoadPose) {
            position = FromBullet(dynamics->roadPosition);
            heading = FromBullet(dynamics->roadHeading);
        }
    }
    // Only the yaw is kept, so pitch and lean are dropped and the bike stands upright.
    const float yaw = std::atan2(heading.x, heading.z) / Quaternion::DEG_TO_RAD;
    transform().SetPosition(position + Vector3{0, 0.2f, 0});
    transform().SetRotation(Quaternion::Euler(0, yaw, 0));
    // Without this the bike would leave its new place with the speed and spin of the fall.
    if (body->IsSimulated()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
    steerAngle = 0;
}

float BikeController::Speed() const {
    if (!body || !body->IsSimulated()) return 0;
    // Over the ground: the springs' lift for the coming step is no speed.
    const Vector3 v = body->velocity();
    return Vector3{v.x, 0, v.z}.Magnitude() * KMH_PER_MS;
}

float BikeController::ForwardSpeed() const {
    if (!body || !body->IsSimulated()) return 0;
    Vector3 heading = transform().forward();
    heading.y = 0;
    return Vector3::Dot(body->velocity(), heading.Normalized()) * KMH_PER_MS;
}

float BikeController::LeanAngle() const {
    // Under external control Dynamics returns before it updates its lean, so the angle is then
    // worked out from the transform with the same sine relation.
    if (dynamics && !externalControl) return dynamics->lean / Quaternion::DEG_TO_RAD;
    Vector3 heading = transform().forward();
    heading.y = 0;
    const Vector3 right = Vector3::Cross(Vector3::Up(), heading.Normalized());
    return std::asin(Clamp(Vector3::Dot(transform().up(), right), -1, 1)) / Quaternion::DEG_TO_RAD;
}

int BikeController::WheelsOnRoad() const {
    return dynamics ? dynamics->contacts : 0;
}

}  // namespace platform

KV_REGISTER_COMPONENT_AS(platform::BikeController, BikeController,
                         f.Field("tuning", &platform::BikeController::tuning),
                         f.Field("roadLayers", &platform::BikeController::roadLayers),
                         f.Field("frontWheel", &platform::BikeController::frontWheel),
                         f.Field("backWheel", &platform::BikeController::backWheel),
                         f.Field("activeControl", &platform::BikeController::activeControl),
                         f.Field("externalControl", &platform::BikeController::externalControl));
