// A vehicle's replica on another client, in simulated time on the in-process service: kinematic,
// interpolated behind the owner's stream, running ahead on the last velocity for a bounded time
// when frames stop, and jumping when the owner is far away.
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/VehicleNetworkView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace platform::test {
namespace {

constexpr float SPEED = 20;  ///< units/s along z

GameObject* MakeVehicle(const std::string& prefab) {
    if (prefab != "Vehicle") return nullptr;
    GameObject* o = GameObject::Create("Vehicle");
    o->AddComponent<NetworkView>();
    o->AddComponent<BoxCollider>();
    Rigidbody* body = o->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->drag = 0;
    o->AddComponent<VehicleNetworkView>();
    return o;
}

class VehicleNetworkViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto* c : {&owner, &other}) {
            *c = std::make_unique<RoomClient>(sim.engine(),
                                              std::make_unique<LoopbackBackend>(service));
            NetworkObjects::Of(**c).SetTemplateSource(MakeVehicle);
            ASSERT_TRUE((*c)->Connect());
            ASSERT_TRUE(sim.SimulateUntil([&] { return (*c)->IsConnectedAndReady(); }, 5));
        }
        ASSERT_TRUE(owner->CreateRoom(std::nullopt, {}));
        ASSERT_TRUE(sim.SimulateUntil([&] { return owner->InRoom(); }, 5));
        ASSERT_TRUE(other->JoinRoom(owner->CurrentRoom()->name));
        ASSERT_TRUE(sim.SimulateUntil([&] { return other->InRoom(); }, 5));
        GameObject* car = NetworkObjects::Of(*owner).Instantiate("Vehicle", {0, 1, 0}, {});
        ASSERT_NE(car, nullptr);
        mine = car->GetComponent<VehicleNetworkView>();
        ownBody = car->GetComponent<Rigidbody>();
        const int id = car->GetComponent<NetworkView>()->ViewId();
        ASSERT_TRUE(sim.SimulateUntil([&] { return NetworkObjects::Of(*other).Find(id); }, 5));
        replica = NetworkObjects::Of(*other).Find(id)->GetComponent<VehicleNetworkView>();
    }
    void TearDown() override {
        owner.reset();
        other.reset();
        sim.Step();
    }

    /// Frames of simulated time with the owner driving at SPEED; `each` sees every frame.
    void Drive(double seconds, const std::function<void()>& each = {}) {
        const int frames = static_cast<int>(std::lround(seconds / sim.FrameSeconds()));
        for (int i = 0; i < frames; ++i) {
            ownBody->SetVelocity({0, 0, SPEED});
            sim.Step();
            if (each) each();
        }
    }
    float OwnerZ() const { return mine->transform().position().z; }
    float ReplicaZ() const { return replica->transform().position().z; }

    Simulation sim;
    LoopbackService service{sim.engine()};
    std::unique_ptr<RoomClient> owner, other;
    VehicleNetworkView* mine = nullptr;
    VehicleNetworkView* replica = nullptr;
    Rigidbody* ownBody = nullptr;
};

TEST_F(VehicleNetworkViewTest, TheReplicaIsKinematicAndGlidesBehindTheOwner) {
    EXPECT_TRUE(replica->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(ownBody->isKinematic);
    Drive(2);
    float last = ReplicaZ();
    float smallest = std::numeric_limits<float>::max(), largest = 0;
    Drive(2, [&] {
        const float step = ReplicaZ() - last;
        last = ReplicaZ();
        smallest = std::min(smallest, step);
        largest = std::max(largest, step);
    });
    const float perFrame = SPEED * static_cast<float>(sim.FrameSeconds());
    // Frames come ten times a second; the replica still moves every frame, by about as much.
    EXPECT_GT(smallest, perFrame * 0.5f);
    EXPECT_LT(largest, perFrame * 1.5f);
    const float behind = OwnerZ() - ReplicaZ();
    EXPECT_GT(behind, SPEED * replica->interpolationDelay * 0.8f);
    EXPECT_LT(behind, SPEED * (replica->interpolationDelay + 0.15f));
    EXPECT_FALSE(replica->Extrapolating());
    EXPECT_EQ(replica->Snaps(), 0);
    EXPECT_NEAR(replica->transform().position().y, 1, 1e-4) << "no gravity, no fall";
}

TEST_F(VehicleNetworkViewTest, LateFramesAreBridgedOnTheLastVelocityForABoundedTime) {
    Drive(2);
    // The owner's frames stop; the last one left at most one serialisation period before.
    const float stoppedAt = OwnerZ();
    mine->SetEnabled(false);
    const float lastSentAtLeast = stoppedAt - SPEED * 0.1f;
    Drive(replica->interpolationDelay + 0.15);
    EXPECT_TRUE(replica->Extrapolating());
    Drive(2);
    const float bound = SPEED * replica->maxExtrapolation;
    EXPECT_LE(ReplicaZ(), stoppedAt + bound + 0.05f) << "at most maxExtrapolation ahead";
    EXPECT_GE(ReplicaZ(), lastSentAtLeast + bound - 0.05f) << "it did run ahead";
    const float held = ReplicaZ();
    Drive(1);
    EXPECT_FLOAT_EQ(ReplicaZ(), held) << "then it holds";

    mine->SetEnabled(true);
    Drive(1);
    EXPECT_FALSE(replica->Extrapolating());
    EXPECT_NEAR(OwnerZ() - ReplicaZ(), SPEED * replica->interpolationDelay, SPEED * 0.15f);
}

TEST_F(VehicleNetworkViewTest, AFarOwnerMakesTheReplicaJumpInsteadOfGliding) {
    Drive(1);
    const float before = ReplicaZ();
    ownBody->MovePosition({0, 1, OwnerZ() + 200});
    float gliding = 0;
    Drive(1, [&] {
        const float z = ReplicaZ();
        if (z > before + replica->snapDistance && z < before + 200 - replica->snapDistance)
            ++gliding;
    });
    EXPECT_EQ(replica->Snaps(), 1);
    EXPECT_EQ(gliding, 0) << "frames spent between the old and the new place";
    EXPECT_NEAR(OwnerZ() - ReplicaZ(), SPEED * replica->interpolationDelay, SPEED * 0.15f);
}

TEST(VehicleNetworkViewCodec, ThePoseRecordRoundTripsAndRefusesForeignBytes) {
    VehicleNetworkView::Pose pose{
        {1234.5f, -3.25f, 98765.125f}, Quaternion::Euler(10, 200, -30), {12.5f, -0.25f, 310}};
    std::vector<uint8_t> bytes;
    VehicleNetworkView::EncodePose(pose, bytes);
    ASSERT_EQ(bytes.size(), VehicleNetworkView::POSE_SIZE);
    const auto back = VehicleNetworkView::DecodePose(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->position.x, pose.position.x);
    EXPECT_EQ(back->position.z, pose.position.z);
    EXPECT_LT(Quaternion::Angle(back->rotation, pose.rotation), 0.2f);
    EXPECT_NEAR(back->velocity.z, 310, 1.0 / 64);
    EXPECT_NEAR(back->velocity.y, -0.25, 1.0 / 64);

    std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - 1);
    std::vector<uint8_t> otherFormat = bytes;
    otherFormat[0] = 9;
    std::vector<uint8_t> notFinite;
    VehicleNetworkView::EncodePose({{0, std::numeric_limits<float>::infinity(), 0}, {}, {}},
                                   notFinite);
    for (const auto& bad : {shorter, otherFormat, notFinite})
        EXPECT_FALSE(VehicleNetworkView::DecodePose(bad));
}

}  // namespace
}  // namespace platform::test
