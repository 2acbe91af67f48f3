// Networked objects as GameObjects, the same tests on the in-process service (simulated time)
// and on the real room service in rooms/.
#include "ColyseusWorld.h"
#include "LoopbackWorld.h"
#include "NetworkViewProbe.h"
#include "RoomWatch.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/NetworkView.h"
#include "platform/rooms/RoomClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace platform::test {
namespace {

// Holds two worlds, one in simulated time and one on a real service, to the same behaviour of
// networked objects. Connected, Joined and Pair build up the members of a test, each a client with
// its watch and its NetworkObjects. A test acts on one member, then pumps the world until another
// member shows the effect. The view id ties the two sides together, since the owner's object and
// its replicas are found under the same number.
constexpr double WAIT = 5;  ///< s, the longest any single condition may take

// One player in a test. The arrow operator reaches the client and the dot reaches the helpers, so
// host->InRoom() and host.objects can stand side by side.
struct Member {
    explicit Member(std::unique_ptr<RoomClient> c)
        : client(std::move(c)),
          watch(std::make_unique<RoomWatch>(*client)),
          objects(NetworkObjects::Of(*client)) {
        // Set in the constructor, before a test can connect the client, so the first object the
        // room announces can already be built.
        objects.SetTemplateSource(ProbeTemplates());
    }
    ~Member() { watch.reset(); }
    RoomClient* operator->() { return client.get(); }
    // Null while this member has no view with that id, so a wait can use it as its condition.
    NetworkProbe* Probe(int viewId) { return ProbeOf(objects, viewId); }

    // Must stay declared before watch and objects: members are initialised in declaration order,
    // and both are made from *client.
    std::unique_ptr<RoomClient> client;
    std::unique_ptr<RoomWatch> watch;
    NetworkObjects& objects;
};

template <typename W>
class NetworkViewContract : public ::testing::Test {
protected:
    static void SetUpTestSuite() { W::SetUpSuite(); }
    static void TearDownTestSuite() { W::TearDownSuite(); }

    void SetUp() override {
        // A skip leaves world null. The test body does not run, but TearDown still does, and
        // resetting an empty pointer is harmless.
        if (auto why = W::Unavailable()) GTEST_SKIP() << *why;
        world = std::make_unique<W>();
        // The fixture is a template, so each world type has its own counter and starts at 1, as in
        // nv-4321-1. The pid tells processes apart, the count tells the tests of one process
        // apart.
        static int counter = 0;
        version = "nv-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    }
    void TearDown() override {
        // The clients were made by the world and run on its engine, so they have to go before it
        // does.
        members.clear();
        world.reset();
    }

    bool Until(const std::function<bool()>& condition, double seconds = WAIT) {
        return world->PumpUntil(condition, seconds);
    }

    // Returns a reference that stays valid as more members are added, because the vector holds
    // pointers and only those move when it grows. EXPECT is used throughout, since the ASSERT
    // macros need a function that returns void.
    Member& Connected(const std::string& nickname) {
        members.push_back(std::make_unique<Member>(world->NewClient()));
        Member& m = *members.back();
        // Version and nickname are in place before Connect is called; all members of one test
        // share the version.
        m->appVersion = version;
        m->SetNickname(nickname);
        EXPECT_TRUE(m->Connect());
        EXPECT_TRUE(Until([&] { return m->IsConnectedAndReady(); })) << nickname;
        return m;
    }

    Member& Joined(const std::string& nickname, const std::string& room) {
        Member& m = Connected(nickname);
        EXPECT_TRUE(m->JoinRoom(room));
        EXPECT_TRUE(Until([&] { return m->InRoom(); })) << nickname << " not in the room";
        return m;
    }

    /// Host and guest in one room that keeps a dropped player's seat for `ttl` ms.
    std::pair<Member&, Member&> Pair(int maxPlayers = 3, int ttl = 5000) {
        Member& host = Connected("host");
        RoomOptions options;
        options.maxPlayers = maxPlayers;
        options.playerTtl = ttl;
        EXPECT_TRUE(host->CreateRoom(std::nullopt, options));
        EXPECT_TRUE(Until([&] { return host->InRoom(); }));
        Member& guest = Joined("guest", host->CurrentRoom()->name);
        // The guest knowing that it is in the room does not mean the host has heard of it, so the
        // host's own count is awaited too.
        EXPECT_TRUE(Until([&] { return host->CurrentRoom()->ActivePlayerCount() == 2; }));
        // The pair holds references, so auto [host, guest] in a test names the Members kept by the
        // fixture, not copies.
        return {host, guest};
    }

    // Gives 0 for a failed Instantiate, so the caller's next check fails instead of a null pointer
    // being followed. A non-null object must carry a NetworkView.
    static int IdOf(GameObject* object) {
        return object ? object->GetComponent<NetworkView>()->ViewId() : 0;
    }

    std::unique_ptr<W> world;
    std::string version;
    std::vector<std::unique_ptr<Member>> members;
};

struct WorldName {
    template <typename T>
    static std::string GetName(int) {
        return T::NAME;
    }
};
using Worlds = ::testing::Types<LoopbackWorld, ColyseusWorld>;
TYPED_TEST_SUITE(NetworkViewContract, Worlds, WorldName);

TYPED_TEST(NetworkViewContract, AnInstantiatedObjectHasItsReplicaOnEveryClient) {
    auto [host, guest] = this->Pair();
    GameObject* own = host.objects.Instantiate("Probe", {1, 2, 3}, Quaternion::Euler(0, 90, 0),
                                               RoomValue::Array{int32_t{7}, "blue"});
    ASSERT_NE(own, nullptr);
    const int id = this->IdOf(own);
    // Each actor numbers its objects in a block of its own. With blocks of N ids, actor 2 has 2N
    // to 3N-1, and integer division turns each of those back into 2.
    EXPECT_EQ(id / NetworkObject::VIEW_IDS_PER_ACTOR, host->LocalActorNumber());
    const NetworkView& mine = *own->GetComponent<NetworkView>();
    EXPECT_TRUE(mine.IsMine());
    // The probe copies these values inside OnCreate, so they show what a component can rely on at
    // that moment, not what was filled in later.
    EXPECT_EQ(own->GetComponent<NetworkProbe>()->viewIdAtCreate, id) << "set before OnCreate";
    EXPECT_TRUE(own->GetComponent<NetworkProbe>()->mineAtCreate);

    ASSERT_TRUE(this->Until([&] { return guest.objects.Find(id) != nullptr; }));
    const NetworkView& replica = *guest.objects.Find(id);
    // In LoopbackWorld both clients run on one engine, so this makes sure the guest did not simply
    // find the host's object.
    EXPECT_NE(&replica, &mine);
    EXPECT_FALSE(replica.IsMine());
    EXPECT_EQ(replica.OwnerActorNumber(), host->LocalActorNumber());
    EXPECT_EQ(replica.OwnerNickname(), "host");
    EXPECT_TRUE(replica.IsOwnerActive());
    EXPECT_EQ(replica.PrefabName(), "Probe");
    EXPECT_EQ(replica.InstantiationData(), (RoomValue::Array{int32_t{7}, "blue"}));
    EXPECT_EQ(guest.Probe(id)->viewIdAtCreate, id);
    EXPECT_FALSE(guest.Probe(id)->mineAtCreate);
    const Transform& t = replica.gameObject().transform();
    EXPECT_NEAR(Vector3::Distance(t.position(), {1, 2, 3}), 0, 1e-5);
    EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::Euler(0, 90, 0)), 0, 0.01);
    EXPECT_EQ(host.objects.Views().size(), 1u) << "the owner builds no second copy";

    EXPECT_EQ(host.objects.Instantiate("NoSuchTemplate", {}, {}), nullptr);
    // The guest's count would be 1 at once anyway; settling first gives a stray object time to
    // turn up.
    this->world->Settle();
    EXPECT_EQ(guest.objects.Views().size(), 1u) << "a failed build is not left in the room";
}

TYPED_TEST(NetworkViewContract, LateAndReturningClientsBuildWhatTheRoomHolds) {
    auto [host, guest] = this->Pair();
    const int hostCar = this->IdOf(host.objects.Instantiate("Probe", {5, 0, 0}, {}));
    const int guestCar = this->IdOf(guest.objects.Instantiate("Probe", {-5, 0, 0}, {}));
    const int gone = this->IdOf(host.objects.Instantiate("Probe", {}, {}));
    const int roomObject = this->IdOf(host.objects.InstantiateRoomObject("Probe", {}, {}));
    ASSERT_GT(roomObject, 0);
    // Room objects take the block below the first actor's, so dividing their id gives 0, which is
    // no player.
    EXPECT_LT(roomObject, NetworkObject::VIEW_IDS_PER_ACTOR);
    ASSERT_TRUE(this->Until([&] { return guest.objects.Views().size() == 4; }));
    // Destroyed before the third client joins, so that client must build three of the four objects
    // made so far.
    ASSERT_TRUE(host.objects.Destroy(*host.objects.Find(gone)));

    Member& late = this->Joined("late", host->CurrentRoom()->name);
    ASSERT_TRUE(this->Until([&] { return late.objects.Views().size() == 3; }));
    for (int id : {hostCar, guestCar, roomObject})
        ASSERT_NE(late.objects.Find(id), nullptr) << id;
    EXPECT_EQ(late.objects.Find(gone), nullptr);
    EXPECT_NEAR(late.objects.Find(guestCar)->gameObject().transform().position().x, -5, 1e-5);
    EXPECT_TRUE(late.objects.Find(roomObject)->IsRoomObject());
    EXPECT_FALSE(late.objects.Find(roomObject)->IsMine()) << "the host is the master";

    // Remembered so that the end of the test can tell an object that was kept from one rebuilt
    // under the same id.
    GameObject* guestOwn = &guest.objects.Find(guestCar)->gameObject();
    // The seat is kept for the 5000 ms that Pair asks for by default, so the guest turns inactive
    // rather than leaving, and its car stays in the room.
    guest->SimulateConnectionLoss();
    ASSERT_TRUE(this->Until([&] { return !guest->InRoom(); }));
    // Each side learns of the drop separately, so guest and host are awaited one after the other.
    ASSERT_TRUE(this->Until([&] { return !host.objects.Find(guestCar)->IsOwnerActive(); }));
    EXPECT_TRUE(guest.objects.Find(guestCar)->IsMine()) << "still ours while the line is down";
    ASSERT_TRUE(host.objects.Destroy(*host.objects.Find(hostCar)));
    // Seeing the object go on a third client shows that the room has handled the removal before
    // the guest comes back.
    ASSERT_TRUE(this->Until([&] { return late.objects.Find(hostCar) == nullptr; }));

    ASSERT_TRUE(guest->ReconnectAndRejoin());
    ASSERT_TRUE(this->Until([&] { return guest->InRoom(); }));
    this->world->Settle();
    EXPECT_EQ(guest.objects.Find(hostCar), nullptr) << "destroyed while away";
    ASSERT_NE(guest.objects.Find(guestCar), nullptr);
    EXPECT_EQ(&guest.objects.Find(guestCar)->gameObject(), guestOwn) << "kept, not rebuilt";
    EXPECT_TRUE(guest.objects.Find(guestCar)->IsMine());
    ASSERT_TRUE(this->Until([&] { return host.objects.Find(guestCar)->IsOwnerActive(); }));
    // Four objects were made; one went before the late join and hostCar while the guest was away,
    // which leaves guestCar and the room object.
    EXPECT_EQ(guest.objects.Views().size(), 2u);
}

TYPED_TEST(NetworkViewContract, ObjectsGoWhenTheRoomSays) {
    auto [host, guest] = this->Pair();
    const int hostCar = this->IdOf(host.objects.Instantiate("Probe", {}, {}));
    const int guestCar = this->IdOf(guest.objects.Instantiate("Probe", {}, {}));
    ASSERT_TRUE(
        this->Until([&] { return host.objects.Find(guestCar) && guest.objects.Find(hostCar); }));
    EXPECT_FALSE(guest.objects.Destroy(*guest.objects.Find(hostCar))) << "not the owner";
    EXPECT_NE(guest.objects.Find(hostCar), nullptr);

    std::vector<std::pair<int, int>> seen;
    // Subscribed after the refused Destroy, so the list is about the host's removal alone. The
    // second number is the actor who destroyed the object.
    guest.objects.viewDestroying.Subscribe(
        [&](NetworkView& view, int by) { seen.emplace_back(view.ViewId(), by); });
    ASSERT_TRUE(host.objects.Destroy(*host.objects.Find(hostCar)));
    EXPECT_EQ(host.objects.Find(hostCar), nullptr);
    ASSERT_TRUE(this->Until([&] { return guest.objects.Find(hostCar) == nullptr; }));
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{hostCar, host->LocalActorNumber()}}));

    // A deliberate leave, unlike a dropped connection, takes the guest's objects from the others
    // at once, even though the room keeps seats for dropped players.
    ASSERT_TRUE(guest->LeaveRoom());
    // Waits for both ends, the host losing the car and the guest's watch counting the leave,
    // before the guest's views are checked.
    ASSERT_TRUE(this->Until(
        [&] { return host.objects.Find(guestCar) == nullptr && guest.watch->leaves == 1; }));
    EXPECT_TRUE(guest.objects.Views().empty()) << "leaving takes the room's objects away";
}

TYPED_TEST(NetworkViewContract, RemoteCallsReachTheirTargets) {
    auto [host, guest] = this->Pair();
    // With only two members, Others and MasterClient would both mean the host; the third tells
    // them apart.
    Member& third = this->Joined("third", host->CurrentRoom()->name);
    // The caller is the guest, so the calling member and the master are different clients.
    const int id = this->IdOf(guest.objects.Instantiate("Probe", {}, {}));
    std::vector<Member*> all{&host, &guest, &third};
    ASSERT_TRUE(this->Until([&] {
        return std::all_of(all.begin(), all.end(), [&](Member* m) { return m->Probe(id); });
    }));
    struct Case {
        RpcTarget target;
        std::vector<bool> receivers;  ///< host, guest (the caller), third
    };
    const Case cases[] = {
        {RpcTarget::All, {true, true, true}},
        {RpcTarget::Others, {true, false, true}},
        {RpcTarget::MasterClient, {true, false, false}},
        {RpcTarget::AllLocalFirst, {true, true, true}},
    };
    int32_t sequence = 0;
    for (const Case& c : cases) {
        for (Member* m : all)
            m->Probe(id)->calls.clear();
        // A new number for each case, 1 to 4, so a Ping left over from an earlier case would not
        // match the arguments expected here.
        ++sequence;
        NetworkView& caller = *guest.objects.Find(id);
        ASSERT_TRUE(caller.Rpc("Ping", c.target, sequence)) << static_cast<int>(c.target);
        // Checked before the world is pumped again, so the recorded call must have run inside Rpc
        // itself.
        if (c.target == RpcTarget::AllLocalFirst) {
            EXPECT_EQ(guest.Probe(id)->calls.size(), 1u) << "the caller runs it at once";
        }
        this->world->Settle();
        ASSERT_TRUE(caller.Rpc("Pong", RpcTarget::All, nullptr));  // a marker after the call
        // Every member gets the Pong, including those that should get no Ping. Once it is the last
        // call everywhere, a missing Ping means it was not delivered, not that the check came too
        // soon.
        ASSERT_TRUE(this->Until([&] {
            return std::all_of(all.begin(), all.end(), [&](Member* m) {
                const auto& calls = m->Probe(id)->calls;
                return !calls.empty() && calls.back().method == "Pong";
            });
        }));
        for (size_t i = 0; i < all.size(); ++i) {
            const auto& calls = all[i]->Probe(id)->calls;
            // Counts instead of looking for one, so a caller that ran the call locally and then
            // again from the room would fail with 2.
            const size_t pings = static_cast<size_t>(std::count_if(
                calls.begin(), calls.end(), [](const auto& k) { return k.method == "Ping"; }));
            EXPECT_EQ(pings, c.receivers[i] ? 1u : 0u)
                << "target " << static_cast<int>(c.target) << ", member " << i;
            if (pings == 1) {
                // The Ping was sent before the Pong, so it has to be the first entry. A count of 1
                // also guarantees that the list is not empty.
                EXPECT_EQ(calls.front().sender, guest->LocalActorNumber());
                EXPECT_EQ(calls.front().args, RoomValue(sequence));
            }
        }
    }
    for (Member* m : all)
        m->Probe(id)->calls.clear();
    ASSERT_TRUE(guest.objects.Find(id)->RpcToPlayer(third->LocalActorNumber(), "Ping", 9));
    ASSERT_TRUE(this->Until([&] { return !third.Probe(id)->calls.empty(); }));
    // The third player already has the call; settling leaves time for a wrong copy to reach the
    // other two.
    this->world->Settle();
    EXPECT_TRUE(host.Probe(id)->calls.empty());
    EXPECT_TRUE(guest.Probe(id)->calls.empty());
}

TYPED_TEST(NetworkViewContract, TheOwnerWritesTheStateAndReplicasReadItInOrder) {
    auto [host, guest] = this->Pair();
    const int id = this->IdOf(host.objects.Instantiate("Probe", {}, {}));
    ASSERT_TRUE(this->Until([&] { return guest.Probe(id) != nullptr; }));
    // At about ten frames a second this takes roughly one of the five seconds allowed.
    ASSERT_TRUE(this->Until([&] { return guest.Probe(id)->received.size() >= 10; }));
    const std::vector<int32_t> got = guest.Probe(id)->received;
    // Compares neighbours, not fixed values, since the guest may start at a later count: 3, 4, 5
    // passes, while 3, 5 or 3, 3 fails.
    for (size_t i = 1; i < got.size(); ++i)
        EXPECT_EQ(got[i], got[i - 1] + 1) << "in order, none lost";
    EXPECT_EQ(guest.Probe(id)->writes, 0) << "a replica writes nothing";
    EXPECT_TRUE(host.Probe(id)->received.empty()) << "the owner reads nothing";
    EXPECT_GE(guest.objects.Find(id)->LastStateReceivedAt(), 0);
    // At the serialisation rate: about ten frames a second.
    const int before = host.Probe(id)->writes;
    this->world->PumpFor(1.0);
    const int perSecond = host.Probe(id)->writes - before;
    // Two either side of ten leaves room for where the second begins between two sends and, on the
    // real service, for uneven frames.
    EXPECT_GE(perSecond, 8);
    EXPECT_LE(perSecond, 12);
}

TYPED_TEST(NetworkViewContract, LandingInAnotherRoomAfterADropDropsTheOldRoomsObjects) {
    auto [host, guest] = this->Pair();
    const int hostCar = this->IdOf(host.objects.Instantiate("Probe", {}, {}));
    const int guestCar = this->IdOf(guest.objects.Instantiate("Probe", {}, {}));
    ASSERT_TRUE(this->Until([&] { return guest.objects.Find(hostCar) != nullptr; }));
    // Only compared, never followed: the object behind it should be gone by the end, and its id
    // alone cannot tell it from the new one.
    const GameObject* oldReplica = &guest.objects.Find(hostCar)->gameObject();
    guest->SimulateConnectionLoss();
    ASSERT_TRUE(this->Until([&] { return guest->State() == ClientState::Disconnected; }));
    // Reconnect, not ReconnectAndRejoin: the line comes back without a return to the old room, so
    // the guest still holds objects from a room it is no longer in.
    ASSERT_TRUE(guest->Reconnect());
    ASSERT_TRUE(this->Until([&] { return guest->IsConnectedAndReady(); }));

    Member& other = this->Connected("other");
    RoomOptions options;
    options.maxPlayers = 2;
    ASSERT_TRUE(other->CreateRoom(std::nullopt, options));
    ASSERT_TRUE(this->Until([&] { return other->InRoom(); }));
    // The first object of the first player in a new room, just as hostCar was in the old one, so
    // both get the same id. That clash is what the test needs.
    const int otherCar = this->IdOf(other.objects.Instantiate("Probe", {}, {}));
    ASSERT_EQ(otherCar, hostCar) << "the same view id in another room";
    ASSERT_TRUE(guest->JoinRoom(other->CurrentRoom()->name));
    ASSERT_TRUE(this->Until([&] { return guest->InRoom(); }));
    ASSERT_TRUE(this->Until([&] { return guest.objects.Find(otherCar) != nullptr; }));
    EXPECT_EQ(guest.objects.Find(guestCar), nullptr) << "the old room's own object";
    EXPECT_NE(&guest.objects.Find(otherCar)->gameObject(), oldReplica);
    EXPECT_EQ(guest.objects.Find(otherCar)->OwnerNickname(), "other");
    // Only the other player's car may remain; both objects of the old room, the guest's own
    // included, have to be gone.
    EXPECT_EQ(guest.objects.Views().size(), 1u);
}

}  // namespace
}  // namespace platform::test
