// The master's scene and the networked objects of clients that each run their own engine (as
// two phones do), on the in-process service in simulated time.
#include "NetworkViewProbe.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Simulation.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/RoomClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace platform::test {
namespace {

class NetworkViewSceneTest : public ::testing::Test {
protected:
    struct Device {
        Engine engine;
        Simulation sim{engine};
        std::unique_ptr<RoomClient> client;
    };

    void SetUp() override {
        for (auto* d : {&master, &guest, &late}) {
            for (const char* scene : {"Menu", "Race"})
                d->engine.scenes.Register(scene, [](Scene&) {});
            d->engine.scenes.LoadScene("Menu");
            d->client =
                std::make_unique<RoomClient>(d->engine, std::make_unique<LoopbackBackend>(service));
            d->client->automaticallySyncScene = true;
            NetworkObjects::Of(*d->client).SetTemplateSource(ProbeTemplates());
            ASSERT_TRUE(d->client->Connect());
        }
        ASSERT_TRUE(Until([&] { return late.client->IsConnectedAndReady(); }));
        RoomOptions options;
        options.maxPlayers = 3;
        ASSERT_TRUE(master.client->CreateRoom(std::nullopt, options));
        ASSERT_TRUE(Until([&] { return master.client->InRoom(); }));
        ASSERT_TRUE(guest.client->JoinRoom(master.client->CurrentRoom()->name));
        ASSERT_TRUE(Until([&] { return guest.client->InRoom(); }));
    }
    void TearDown() override {
        for (auto* d : {&master, &guest, &late})
            d->client.reset();
    }

    /// Every device a frame at a time, the service's own first.
    bool Until(const std::function<bool()>& done, double seconds = 5) {
        for (double t = 0; t < seconds; t += master.sim.FrameSeconds()) {
            if (done()) return true;
            for (auto* d : {&master, &guest, &late})
                d->sim.Step();
        }
        return done();
    }
    void Frames(int n) {
        Until([&] { return --n < 0; });
    }

    Device master, guest, late;
    LoopbackService service{master.engine};
};

TEST_F(NetworkViewSceneTest, OthersLoadTheMastersSceneAndItsObjectsLiveThere) {
    ASSERT_TRUE(master.client->LoadScene("Race"));
    ASSERT_TRUE(Until([&] { return guest.engine.scenes.ActiveSceneName() == "Race"; }));
    EXPECT_EQ(late.engine.scenes.ActiveSceneName(), "Menu") << "not in the room: stays";

    GameObject* car = NetworkObjects::Of(*master.client).Instantiate("Probe", {}, {});
    ASSERT_NE(car, nullptr);
    const int id = car->GetComponent<NetworkView>()->ViewId();
    ASSERT_TRUE(Until([&] { return NetworkObjects::Of(*guest.client).Find(id) != nullptr; }));

    // A late joiner gets the scene and the objects in one snapshot: the objects are built once
    // the scene is loaded, so the load does not take them away.
    ASSERT_TRUE(late.client->JoinRoom(master.client->CurrentRoom()->name));
    ASSERT_TRUE(Until([&] { return late.engine.scenes.ActiveSceneName() == "Race"; }));
    Frames(5);
    NetworkView* replica = NetworkObjects::Of(*late.client).Find(id);
    ASSERT_NE(replica, nullptr);
    EXPECT_FALSE(replica->gameObject().IsDestroyed());
    EXPECT_EQ(replica->gameObject().scene().name, "Race");
    EXPECT_EQ(&replica->gameObject().engine(), &late.engine);

    guest.client->automaticallySyncScene = false;
    ASSERT_TRUE(master.client->LoadScene("Menu"));
    ASSERT_TRUE(Until([&] { return late.engine.scenes.ActiveSceneName() == "Menu"; }));
    EXPECT_EQ(guest.engine.scenes.ActiveSceneName(), "Race") << "the switch is off";
}

}  // namespace
}  // namespace platform::test
