// The car's state record, and the car's networked state on two clients of one room.
#include "network/CarNetworkState.h"
#include "network/CarNetworkSync.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/RoomClient.h"
#include "platform/vehicles/CarController.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace Korvane::Tests {
namespace {

// The position values are sums of a few powers of two, so a float holds them exactly and the round
// trip can compare them for equality. Braking and handbrake differ, so swapped flags would show.
CarNetworkState ACarInMotion() {
    CarNetworkState s;
    s.throttle = 0.8f;
    s.steer = -0.35f;
    s.braking = true;
    s.handbrake = false;
    s.position = {-2.25f, 0.5f, 51234.875f};
    s.rotation = platform::Quaternion::Euler(3, -171, -8);
    s.velocity = {0.75f, -0.1f, 88.2f};
    return s;
}

TEST(CarNetworkState, RoundTripsInputsPoseAndVelocity) {
    const CarNetworkState sent = ACarInMotion();
    const auto got = CarNetworkState::Decode(sent.Encode());
    ASSERT_TRUE(got);
    // Inputs may lose precision on the way: 0.8 may come back up to 1 / 127, about 0.008, away.
    EXPECT_NEAR(got->throttle, sent.throttle, 1.0f / 127);
    EXPECT_NEAR(got->steer, sent.steer, 1.0f / 127);
    EXPECT_TRUE(got->braking);
    EXPECT_FALSE(got->handbrake);
    EXPECT_EQ(got->position.z, sent.position.z) << "exact far down the road";
    EXPECT_EQ(got->position.x, sent.position.x);
    // Compared by the angle between the two rotations and not by component, since a quaternion and
    // its negation describe the same rotation.
    EXPECT_LT(platform::Quaternion::Angle(got->rotation, sent.rotation), 0.25f);
    EXPECT_NEAR(got->velocity.z, sent.velocity.z, 1.0f / 64);
    EXPECT_NEAR(got->velocity.y, sent.velocity.y, 1.0f / 64);
}

TEST(CarNetworkState, BytesFromAnotherClientAreCheckedBeforeUse) {
    const auto bytes = ACarInMotion().Encode();
    std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - 1);
    std::vector<uint8_t> longer(bytes.begin(), bytes.end());
    longer.push_back(0);
    std::vector<uint8_t> bikeFormat(bytes.begin(), bytes.end());
    // Only the first byte changes and the length stays right, so a length check alone cannot turn
    // this one down.
    bikeFormat[0] = static_cast<uint8_t>(1 << 4);
    CarNetworkState lost;
    // NaN passes through Encode unhindered, so Decode is where a position that is not a number has
    // to be stopped.
    lost.position.x = std::numeric_limits<float>::quiet_NaN();
    const auto lostBytes = lost.Encode();
    for (const std::vector<uint8_t>& bad :
         {shorter, longer, bikeFormat, std::vector<uint8_t>(lostBytes.begin(), lostBytes.end())})
        EXPECT_FALSE(CarNetworkState::Decode(bad));
}

// Builds the car for both clients, the owner's and its replica alike. A null result says that the
// name is unknown. CarNetworkSync is added last, when the view, body and controller it works
// beside are already on the object.
platform::GameObject* MakeCar(const std::string& prefab) {
    if (prefab != "Car") return nullptr;
    platform::GameObject* o = platform::GameObject::Create("Car");
    o->AddComponent<platform::NetworkView>();
    o->AddComponent<platform::BoxCollider>();
    o->AddComponent<platform::Rigidbody>()->mass = 800;
    o->AddComponent<platform::CarController>();
    o->AddComponent<CarNetworkSync>();
    return o;
}

TEST(CarNetworkSync, TheReplicaDoesNotDriveAndShowsTheOwnersInputs) {
    platform::Simulation sim;
    platform::LoopbackService service{sim.engine()};
    std::unique_ptr<platform::RoomClient> clients[2];
    for (auto& c : clients) {
        c = std::make_unique<platform::RoomClient>(
            sim.engine(), std::make_unique<platform::LoopbackBackend>(service));
        // Each client needs the source: the first to create its own car, the second to build the
        // replica when it learns of that car.
        platform::NetworkObjects::Of(*c).SetTemplateSource(MakeCar);
        ASSERT_TRUE(c->Connect());
        ASSERT_TRUE(sim.SimulateUntil([&] { return c->IsConnectedAndReady(); }, 5));
    }
    ASSERT_TRUE(clients[0]->CreateRoom(std::nullopt, {}));
    ASSERT_TRUE(sim.SimulateUntil([&] { return clients[0]->InRoom(); }, 5));
    ASSERT_TRUE(clients[1]->JoinRoom(clients[0]->CurrentRoom()->name));
    ASSERT_TRUE(sim.SimulateUntil([&] { return clients[1]->InRoom(); }, 5));

    platform::GameObject* own =
        platform::NetworkObjects::Of(*clients[0]).Instantiate("Car", {0, 0.5f, 0}, {});
    ASSERT_NE(own, nullptr);
    auto* ownCar = own->GetComponent<platform::CarController>();
    ownCar->throttleInput = 0.5f;
    ownCar->steerInput = -0.25f;
    // The view id is the same on both clients, so it finds the replica that belongs to this car.
    const int id = own->GetComponent<platform::NetworkView>()->ViewId();
    platform::NetworkView* replica = nullptr;
    // Waits for the replica and also for its first received state; before that its inputs would
    // still be defaults. The pointer is looked up again on each check, and the last value is used
    // below.
    ASSERT_TRUE(sim.SimulateUntil(
        [&] {
            replica = platform::NetworkObjects::Of(*clients[1]).Find(id);
            return replica && replica->GetComponent<CarNetworkSync>()->RemoteState();
        },
        5));
    auto* car = replica->GetComponent<platform::CarController>();
    // The replica only follows what it receives: its body is kinematic and its controls are off,
    // while the owner's car, checked further down, keeps both physics and control.
    EXPECT_TRUE(car->IsKinematic());
    EXPECT_FALSE(car->canControl);
    EXPECT_NEAR(car->steerInput, -0.25f, 1.0f / 127);
    EXPECT_NEAR(car->throttleInput, 0.5f, 1.0f / 127);
    EXPECT_FALSE(ownCar->IsKinematic());
    EXPECT_TRUE(ownCar->canControl);
    // Both clients are released by hand, so that one more frame runs while the simulation and the
    // service still exist but neither client does.
    clients[0].reset();
    clients[1].reset();
    sim.Step();
}

}  // namespace
}  // namespace Korvane::Tests
