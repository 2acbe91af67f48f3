/*
 * Drives a four-wheeled car by feeding its inputs into a Bullet ray-cast vehicle attached to the
 * object's Rigidbody. The vehicle is built lazily: disabling, rebuilding or going kinematic only
 * leads to it being dropped, and the next fixed step with a simulated, dynamic body makes a new
 * one. Each fixed step turns the inputs into steering, engine force and brake impulses, which
 * Bullet applies when the world steps. Each frame update then copies the resulting wheel state
 * onto the visual models.
 */
#include "platform/vehicles/CarController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/vehicles/GroundRaycaster.h"
#include "platform/vehicles/PlayerVehicles.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float KMH_PER_MS = 3.6f;
constexpr int WHEELS = 4;
constexpr float HOLD_SPEED = 0.5f;  ///< km/h below which force brakes also cancel drift

// NaN and both infinities give 0, not the nearer bound, so a broken input acts as no input.
float Clamp(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}

/// 1 below 90 % of `limit`, falling to 0 at `limit`.
float EngineFade(float speed, float limit) {
    if (limit <= 0) return 0;
    // With a limit of 100, a speed of 90 gives 1, 95 gives 0.5 and 100 gives 0; moving the
    // opposite way also gives 1.
    return Clamp((limit - speed) / (0.1f * limit), 0, 1);
}

}  // namespace

// The Bullet side: the vehicle, its wheel rays and its place in the physics world.
class CarController::Vehicle {
public:
    Vehicle(Engine& engine, PhysicsSystem& physics, btRigidBody& chassis, const Rigidbody& self,
            const CarTuning& tuning, uint32_t groundLayers)
        : owner(engine),
          physics(physics),
          chassis(chassis),
          raycaster(physics.World(), self, groundLayers) {
        btRaycastVehicle::btVehicleTuning settings;
        settings.m_suspensionStiffness = tuning.suspensionStiffness;
        settings.m_suspensionDamping = tuning.suspensionDamping;
        settings.m_suspensionCompression = tuning.suspensionCompression;
        // Bullet takes the travel in centimetres: 0.3 m becomes 30.
        settings.m_maxSuspensionTravelCm = tuning.maxSuspensionTravel * 100;
        settings.m_frictionSlip = tuning.frictionSlip;
        // Strong enough to carry the car at full compression.
        settings.m_maxSuspensionForce = tuning.mass * 9.81f * 4;
        vehicle = std::make_unique<btRaycastVehicle>(settings, &chassis, &raycaster);
        // Axis indices for right, up and forward: x, y and z.
        vehicle->setCoordinateSystem(0, 1, 2);
        for (size_t i = 0; i < WHEELS; ++i) {
            // Bullet places a body's origin at its centre of mass, so the mounts are shifted to
            // match: a mount at y = 0 with the centre at -0.35 ends up at 0.35.
            const btVector3 mount = ToBullet(tuning.wheelPositions[i] - tuning.centerOfMass);
            btWheelInfo& wheel =
                vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                  tuning.suspensionRestLength, tuning.wheelRadius, settings, i < 2);
            // Roll influence is not part of Bullet's tuning settings and has to be set on the
            // wheel itself. The reference is used right away because the next addWheel may move
            // the wheel array.
            wheel.m_rollInfluence = tuning.rollInfluence;
        }
        physics.AddAction(vehicle.get());
    }
    ~Vehicle() {
        // The physics may have gone first, with the last body of the engine.
        if (PhysicsSystem::Find(owner) == &physics) physics.RemoveAction(vehicle.get());
    }
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    Engine& owner;
    PhysicsSystem& physics;
    btRigidBody& chassis;
    // Declared before the vehicle so that it is destroyed after it: the Bullet vehicle keeps a
    // pointer to its raycaster.
    GroundRaycaster raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

// Defined here, where Vehicle is a complete type, as the unique_ptr member needs that to delete
// it.
CarController::CarController() = default;
CarController::~CarController() = default;

void CarController::OnCreate() {
    body = GetComponent<Rigidbody>();
    if (!body) body = gameObject().AddComponent<Rigidbody>();
}

void CarController::OnEnable() {
    body = GetComponent<Rigidbody>();
}

void CarController::OnDisable() {
    Teardown();
}

void CarController::OnDestroy() {
    Teardown();
    // Clears this car as the player's vehicle if it is still registered, so no pointer to it
    // remains there.
    PlayerVehicles::Forget(engine(), this);
}

void CarController::Teardown() {
    vehicle.reset();
}

// Only drops the vehicle; the next fixed step finds none and calls Build. Until then
// WheelsOnGround() returns 0 and the wheel models are not moved.
void CarController::Rebuild() {
    Teardown();
}

void CarController::Build() {
    vehicle.reset();
    // The tuning is a public member and can change after the template was read, so the count is
    // checked again before the wheels are indexed.
    if (tuning.wheelPositions.size() != WHEELS) {
        Log::Error("car \"{}\": {} wheel positions, a car needs 4", gameObject().name,
                   tuning.wheelPositions.size());
        return;
    }
    PhysicsSystem& physics = PhysicsSystem::Get(engine());
    // A move of the Transform first: the physics drops one made in the sync that changes the
    // mass. Then mass and centre of mass reach Bullet before the wheels do.
    physics.SyncTransforms();
    body->mass = tuning.mass;
    body->centerOfMass = tuning.centerOfMass;
    physics.SyncTransforms();
    btRigidBody* chassis = physics.BodyOf(*body);
    // Without a Bullet body there is nothing to attach to; the vehicle stays null and the next
    // step tries again.
    if (!chassis) return;
    vehicle = std::make_unique<Vehicle>(engine(), physics, *chassis, *body, tuning, groundLayers);
    wheelModelRest.clear();
    for (Transform* model : wheelModels)
        wheelModelRest.push_back(model ? model->localRotation : Quaternion::Identity());
}

void CarController::OnFixedUpdate() {
    KV_PROFILE_SCOPE("CarController::FixedUpdate");
    if (!body || !body->IsSimulated() || body->isKinematic) {
        // A kinematic chassis has no use for its wheels; they come back with the dynamics.
        Teardown();
        return;
    }
    PhysicsSystem* physics = PhysicsSystem::Find(engine());
    // The vehicle holds references to one physics system and one Bullet body, so it is rebuilt
    // when either has been replaced.
    if (!vehicle || !physics || &vehicle->physics != physics ||
        physics->BodyOf(*body) != &vehicle->chassis)
        Build();
    if (!vehicle) return;
    ApplyInputs(engine().time.fixedDeltaTime);
}

void CarController::ApplyInputs(float dt) {
    btRaycastVehicle& car = *vehicle->vehicle;
    // Without control the inputs count as zero and the wheels steer back to the centre;
    // forceBrakes does the same but with full brakes.
    const bool driven = canControl && !forceBrakes;
    const float throttle = driven ? Clamp(throttleInput, -1, 1) : 0;
    const float brake = forceBrakes ? 1 : (driven ? Clamp(brakeInput, 0, 1) : 0);
    const bool handbrake = driven && handbrakeInput;
    const float steer = driven ? Clamp(steerInput, -1, 1) : 0;

    const float forward = ForwardSpeed();
    const float speedShare =
        tuning.topSpeed > 0 ? Clamp(std::fabs(forward) / tuning.topSpeed, 0, 1) : 0;
    // The available lock shrinks linearly with speed: with 30 degrees, a factor of 0.25 and half
    // of top speed it is 30 * (1 - 0.75 * 0.5) = 18.75 degrees.
    const float lock =
        tuning.maxSteerAngle * (1 - (1 - Clamp(tuning.highSpeedSteerFactor, 0, 1)) * speedShare);
    const float target = steer * lock;
    // At 90 degrees per second and a step of 0.02 s the wheels turn at most 1.8 degrees. The floor
    // of 0 keeps the lower bound of the clamp from exceeding the upper.
    const float turn = std::max(0.0f, tuning.steeringSpeed) * dt;
    steerAngle += Clamp(target - steerAngle, -turn, turn);

    float force = 0;
    if (throttle > 0) force = tuning.engineForce * throttle * EngineFade(forward, tuning.topSpeed);
    // Reverse throttle while rolling forward passes a negative speed to the fade, so the full
    // force works against the motion.
    if (throttle < 0)
        force = tuning.engineForce * throttle * EngineFade(-forward, tuning.reverseTopSpeed);
    // Bullet's brake is an impulse limit per step, and any engine force overrides it.
    const float brakeImpulse = tuning.brakeForce * brake * dt;
    for (int i = 0; i < WHEELS; ++i) {
        const bool front = i < 2;
        car.setSteeringValue(front ? steerAngle * Quaternion::DEG_TO_RAD : 0, i);
        float impulse = brakeImpulse;
        // The stronger of the two brakes wins, they are not added: at 0.02 s a full foot brake
        // gives 1600 * 0.02 = 32 and the handbrake 4000 * 0.02 = 80, so the rear wheels get 80.
        if (!front && handbrake) impulse = std::max(impulse, tuning.handbrakeForce * dt);
        const bool braking = impulse > 0;
        car.applyEngineForce(!front && !braking ? force : 0, i);
        car.setBrake(impulse, i);
    }
    // Brake impulses alone may leave a slow creep, so below this speed the horizontal velocity is
    // zeroed. The vertical part is kept to let the springs settle.
    if (forceBrakes && Speed() < HOLD_SPEED) {
        const btVector3 v = vehicle->chassis.getLinearVelocity();
        vehicle->chassis.setLinearVelocity({0, v.y(), 0});
    }
}

void CarController::OnUpdate() {
    PlaceWheelModels();
}

void CarController::PlaceWheelModels() {
    if (!vehicle) return;
    btRaycastVehicle& car = *vehicle->vehicle;
    for (size_t i = 0; i < wheelModels.size() && i < WHEELS; ++i) {
        Transform* model = wheelModels[i];
        if (!model) continue;
        const btWheelInfo& wheel = car.getWheelInfo(static_cast<int>(i));
        // Unlike in the Bullet setup, the centre of mass is not subtracted, because this point is
        // transformed by the object's Transform and not by the Bullet body.
        const Vector3 mount = tuning.wheelPositions[i];
        const float drop = wheel.m_raycastInfo.m_suspensionLength;
        const Quaternion spin =
            Quaternion::AngleAxis(wheel.m_rotation / Quaternion::DEG_TO_RAD, Vector3::Right());
        const Quaternion steer =
            Quaternion::AngleAxis(wheel.m_steering / Quaternion::DEG_TO_RAD, Vector3::Up());
        const Vector3 worldPoint = transform().TransformPoint(mount - Vector3{0, drop, 0});
        model->SetPosition(worldPoint);
        const Quaternion rest = i < wheelModelRest.size() ? wheelModelRest[i] : Quaternion{};
        // Applied from right to left: the model's rest pose, the spin about the axle, the
        // steering, then the car's rotation. Swapping spin and steer would make a turned wheel
        // wobble.
        model->SetRotation(transform().rotation() * steer * spin * rest);
    }
}

float CarController::Speed() const {
    if (!body || !body->IsSimulated()) return 0;
    // Along the car's own floor: the springs' lift for the coming step is no speed.
    const Vector3 v = body->velocity();
    const Vector3 up = transform().up();
    return (v - up * Vector3::Dot(v, up)).Magnitude() * KMH_PER_MS;
}

float CarController::ForwardSpeed() const {
    if (!body || !body->IsSimulated()) return 0;
    return Vector3::Dot(body->velocity(), Direction()) * KMH_PER_MS;
}

Vector3 CarController::Direction() const {
    return transform().forward();
}

int CarController::WheelsOnGround() const {
    if (!vehicle) return 0;
    int count = 0;
    for (int i = 0; i < WHEELS; ++i)
        count += vehicle->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    return count;
}

void CarController::SetKinematic(bool kinematic) {
    if (!body) return;
    // Only a change from kinematic to dynamic drops the vehicle here; in the other direction the
    // next fixed step does it.
    if (!kinematic && body->isKinematic) Teardown();  // rebuilt at the next step
    body->isKinematic = kinematic;
    if (kinematic && body->IsSimulated()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
    }
}

bool CarController::IsKinematic() const {
    return body && body->isKinematic;
}

}  // namespace platform

// The driving inputs and forceBrakes are not template fields; they are set from code.
KV_REGISTER_COMPONENT_AS(platform::CarController, CarController,
                         f.Field("tuning", &platform::CarController::tuning),
                         f.Field("groundLayers", &platform::CarController::groundLayers),
                         f.Field("wheelModels", &platform::CarController::wheelModels),
                         f.Field("canControl", &platform::CarController::canControl));
