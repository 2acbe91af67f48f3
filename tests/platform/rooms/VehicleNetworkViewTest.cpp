// A vehicle's replica on another client: kinematic, interpolated behind the owner's stream,
// running ahead on the last velocity for a bounded time when frames stop, and jumping when the
// owner is far away.
#include "ColyseusWorld.h"
#include "LoopbackWorld.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/RoomClient.h"
#include "platform/rooms/VehicleNetworkView.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>

namespace platform::test {
namespace {

constexpr float SPEED = 20;  ///< units/s along z

/// Keeps the owner's car moving along z at SPEED.
class Driver : public Component {
public:
    void OnFixedUpdate() override {
        if (auto* body = GetComponent<Rigidbody>()) body->SetVelocity({0, 0, SPEED});
    }
};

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

// The same tests on the in-process service (simulated time) and on the real room service (wall
// clock); the bounds leave room for the real one's delivery times.
template <typename W>
class VehicleNetworkViewContract : public ::testing::Test {
protected:
    static void SetUpTestSuite() { W::SetUpSuite(); }
    static void TearDownTestSuite() { W::TearDownSuite(); }

    void SetUp() override {
        if (auto why = W::Unavailable()) GTEST_SKIP() << *why;
        world = std::make_unique<W>();
        static int counter = 0;
        const std::string version =
            "vv-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        for (auto* c : {&owner, &other}) {
            *c = world->NewClient();
            (*c)->appVersion = version;
            NetworkObjects::Of(**c).SetTemplateSource(MakeVehicle);
            ASSERT_TRUE((*c)->Connect());
            ASSERT_TRUE(Until([&] { return (*c)->IsConnectedAndReady(); }));
        }
        ASSERT_TRUE(owner->CreateRoom(std::nullopt, {}));
        ASSERT_TRUE(Until([&] { return owner->InRoom(); }));
        ASSERT_TRUE(other->JoinRoom(owner->CurrentRoom()->name));
        ASSERT_TRUE(Until([&] { return other->InRoom(); }));
        GameObject* car = NetworkObjects::Of(*owner).Instantiate("Vehicle", {0, 1, 0}, {});
        ASSERT_NE(car, nullptr);
        mine = car->GetComponent<VehicleNetworkView>();
        ownBody = car->GetComponent<Rigidbody>();
        const int id = car->GetComponent<NetworkView>()->ViewId();
        ASSERT_TRUE(Until([&] { return NetworkObjects::Of(*other).Find(id) != nullptr; }));
        replica = NetworkObjects::Of(*other).Find(id)->GetComponent<VehicleNetworkView>();
        car->AddComponent<Driver>();
    }
    void TearDown() override {
        owner.reset();
        other.reset();
        world.reset();
    }

    bool Until(const std::function<bool()>& done, double seconds = 5) {
        return world->PumpUntil(done, seconds);
    }
    /// `seconds` of the world's time; `each` sees every frame.
    void Drive(
        double seconds, const std::function<void()>& each = [] {}) {
        Until(
            [&] {
                each();
                return false;
            },
            seconds);
    }
    float OwnerZ() const { return mine->transform().position().z; }
    float ReplicaZ() const { return replica->transform().position().z; }

    std::unique_ptr<W> world;
    std::unique_ptr<RoomClient> owner, other;
    VehicleNetworkView* mine = nullptr;
    VehicleNetworkView* replica = nullptr;
    Rigidbody* ownBody = nullptr;
};

struct WorldName {
    template <typename T>
    static std::string GetName(int) {
        return T::NAME;
    }
};
using Worlds = ::testing::Types<LoopbackWorld, ColyseusWorld>;
TYPED_TEST_SUITE(VehicleNetworkViewContract, Worlds, WorldName);

TYPED_TEST(VehicleNetworkViewContract, TheReplicaIsKinematicAndGlidesBehindTheOwner) {
    EXPECT_TRUE(this->replica->template GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(this->ownBody->isKinematic);
    this->Drive(1.5);
    // Frames come ten times a second; the replica takes a new place at every engine frame.
    std::set<float> places;
    int frames = 0;
    float largest = 0, last = this->ReplicaZ();
    this->Drive(2, [&] {
        places.insert(this->ReplicaZ());
        largest = std::max(largest, this->ReplicaZ() - last);
        last = this->ReplicaZ();
        ++frames;
    });
    EXPECT_GT(places.size(), 60u) << "of " << frames << " frames";
    EXPECT_GE(largest, 0) << "never backwards";
    const float behind = this->OwnerZ() - this->ReplicaZ();
    const float delay = this->replica->interpolationDelay;
    EXPECT_GT(behind, SPEED * delay * 0.8f);
    EXPECT_LT(behind, SPEED * (delay + 0.2f));
    EXPECT_FALSE(this->replica->Extrapolating());
    EXPECT_EQ(this->replica->Snaps(), 0);
    EXPECT_NEAR(this->replica->transform().position().y, 1, 1e-4) << "no gravity, no fall";
}

TYPED_TEST(VehicleNetworkViewContract, LateFramesAreBridgedOnTheLastVelocityForABoundedTime) {
    this->Drive(1.5);
    // The owner's frames stop; the last one left at most one serialisation period before.
    const float stoppedAt = this->OwnerZ();
    this->mine->SetEnabled(false);
    const float lastSentAtLeast = stoppedAt - SPEED * 0.12f;
    this->Drive(this->replica->interpolationDelay + 0.12);
    EXPECT_TRUE(this->replica->Extrapolating());
    this->Drive(1);
    const float bound = SPEED * this->replica->maxExtrapolation;
    EXPECT_LE(this->ReplicaZ(), stoppedAt + bound + 0.05f) << "at most maxExtrapolation ahead";
    EXPECT_GE(this->ReplicaZ(), lastSentAtLeast + bound - 0.05f) << "it did run ahead";
    const float held = this->ReplicaZ();
    this->Drive(0.5);
    EXPECT_FLOAT_EQ(this->ReplicaZ(), held) << "then it holds";

    this->mine->SetEnabled(true);
    this->Drive(1);
    EXPECT_FALSE(this->replica->Extrapolating());
    EXPECT_NEAR(this->OwnerZ() - this->ReplicaZ(), SPEED * this->replica->interpolationDelay,
                SPEED * 0.2f);
}

TYPED_TEST(VehicleNetworkViewContract, AFarOwnerMakesTheReplicaJumpInsteadOfGliding) {
    this->Drive(1);
    const float before = this->ReplicaZ();
    this->ownBody->MovePosition({0, 1, this->OwnerZ() + 200});
    int gliding = 0;
    const float snap = this->replica->snapDistance;
    this->Drive(1, [&] {
        const float z = this->ReplicaZ();
        if (z > before + snap + SPEED * 0.3f && z < before + 200 - snap) ++gliding;
    });
    EXPECT_EQ(this->replica->Snaps(), 1);
    EXPECT_EQ(gliding, 0) << "frames spent between the old and the new place";
    EXPECT_NEAR(this->OwnerZ() - this->ReplicaZ(), SPEED * this->replica->interpolationDelay,
                SPEED * 0.2f);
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
