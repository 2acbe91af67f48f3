// The master's scene and the networked objects of clients that each run their own engine (as
// phones do), on the in-process service in simulated time and on the real room service.
#include "ColyseusWorld.h"
#include "NetworkViewProbe.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Simulation.h"
#include "platform/rooms/ColyseusBackend.h"
#include "platform/rooms/LoopbackBackend.h"
#include "platform/rooms/LoopbackService.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/rooms/RoomClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace platform::test {
namespace {

// Runs three clients, each on an Engine of its own, through scene loads and joins to check which
// scene each shows and where networked objects end up. The two device types offer the same
// members: a backend for each client, a Step that advances all engines once, and the FrameSeconds
// that Until adds up. The fixture builds devices around the engines, then the clients. Clients 0
// and 1 start in the room; client 2 is connected but stays out until the test brings it in late.
constexpr int DEVICES = 3;
using Engines = std::array<Engine, DEVICES>;

/// Devices on the in-process service, which keeps the first engine's time; a frame at a time.
class LoopbackDevices {
public:
    static constexpr const char* NAME = "Loopback";
    static void SetUpSuite() {}
    static void TearDownSuite() {}
    static std::optional<std::string> Unavailable() { return std::nullopt; }

    // Written out for three devices. With a larger DEVICES the remaining simulations would be
    // default-constructed and not run on an engine from e.
    explicit LoopbackDevices(Engines& e)
        : sims{Simulation(e[0]), Simulation(e[1]), Simulation(e[2])}, service(e[0]) {}
    std::unique_ptr<rooms::RoomBackend> Backend() {
        return std::make_unique<LoopbackBackend>(service);
    }
    // Device 0 goes first, and its engine keeps the service's time, so the service's clock moves
    // on before the other devices run their frame.
    void Step() {
        for (Simulation& s : sims)
            s.Step();
    }
    double FrameSeconds() const { return sims[0].FrameSeconds(); }

private:
    std::array<Simulation, DEVICES> sims;
    LoopbackService service;
};

/// Devices on the real service, each engine ticked with the wall clock's frame times.
class ColyseusDevices {
public:
    static constexpr const char* NAME = "ColyseusIntegration";
    static void SetUpSuite() { ColyseusWorld::SetUpSuite(); }
    static void TearDownSuite() { ColyseusWorld::TearDownSuite(); }
    static std::optional<std::string> Unavailable() { return ColyseusWorld::Unavailable(); }

    explicit ColyseusDevices(Engines& e) : engines(e) {}
    std::unique_ptr<rooms::RoomBackend> Backend() {
        ColyseusBackend::Settings settings;
        settings.port = ColyseusWorld::ServicePort();
        return std::make_unique<ColyseusBackend>(settings);
    }
    void Step() {
        // Read once for the whole round, so all engines get the same dt. The time spent in ticks
        // and in the sleep is counted in the next round.
        const auto now = std::chrono::steady_clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        for (Engine& e : engines)
            e.Tick(dt);
        // Keeps the loop from spinning and leaves processor time for the service.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // A nominal figure, not a measured one: a limit of 5 seconds in Until comes to about 5000
    // steps, however long each really takes.
    double FrameSeconds() const { return 0.001; }

private:
    Engines& engines;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

template <typename D>
class NetworkViewScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() { D::SetUpSuite(); }
    static void TearDownTestSuite() { D::TearDownSuite(); }

    void SetUp() override {
        if (auto why = D::Unavailable()) GTEST_SKIP() << *why;
        devices = std::make_unique<D>(engines);
        static int counter = 0;
        const std::string version =
            "ns-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        for (int i = 0; i < DEVICES; ++i) {
            // Every engine knows both scenes by name, so it can load whichever one the master
            // picks. They are empty, and all devices start in Menu.
            for (const char* scene : {"Menu", "Race"})
                engines[i].scenes.Register(scene, [](Scene&) {});
            engines[i].scenes.LoadScene("Menu");
            clients[i] = std::make_unique<RoomClient>(engines[i], devices->Backend());
            clients[i]->appVersion = version;
            // Set before Connect, so the client already follows the master's scene when it enters
            // a room.
            clients[i]->automaticallySyncScene = true;
            NetworkObjects::Of(*clients[i]).SetTemplateSource(ProbeTemplates());
            ASSERT_TRUE(clients[i]->Connect());
        }
        ASSERT_TRUE(Until([&] {
            return clients[0]->IsConnectedAndReady() && clients[1]->IsConnectedAndReady() &&
                   clients[2]->IsConnectedAndReady();
        }));
        RoomOptions options;
        // Leaves a seat for the third client, which joins during the test.
        options.maxPlayers = 3;
        ASSERT_TRUE(clients[0]->CreateRoom(std::nullopt, options));
        ASSERT_TRUE(Until([&] { return clients[0]->InRoom(); }));
        ASSERT_TRUE(clients[1]->JoinRoom(clients[0]->CurrentRoom()->name));
        ASSERT_TRUE(Until([&] { return clients[1]->InRoom(); }));
    }
    void TearDown() override {
        // The clients' backends come from devices, so the clients are destroyed first.
        for (auto& c : clients)
            c.reset();
        devices.reset();
    }

    bool Until(const std::function<bool()>& done, double seconds = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(60);
        // Two limits apply: the summed frame time, and 60 seconds of real time in case steps are
        // slow. The condition is tested before each step, so one that already holds costs no
        // frame, and once more after the loop to catch the effect of the last step.
        for (double t = 0; t < seconds && std::chrono::steady_clock::now() < end;) {
            if (done()) return true;
            devices->Step();
            t += devices->FrameSeconds();
        }
        return done();
    }
    std::string SceneOf(int device) const { return engines[device].scenes.ActiveSceneName(); }

    // Declared first and so destroyed last, since devices and clients are built on these engines.
    Engines engines;
    std::unique_ptr<D> devices;
    std::array<std::unique_ptr<RoomClient>, DEVICES> clients;
};

struct DevicesName {
    template <typename T>
    static std::string GetName(int) {
        return T::NAME;
    }
};
using AllDevices = ::testing::Types<LoopbackDevices, ColyseusDevices>;
TYPED_TEST_SUITE(NetworkViewScene, AllDevices, DevicesName);

TYPED_TEST(NetworkViewScene, OthersLoadTheMastersSceneAndItsObjectsLiveThere) {
    auto& master = *this->clients[0];
    auto& late = *this->clients[2];
    ASSERT_TRUE(master.LoadScene("Race"));
    // Device 1 has changed scene before the car is made, so the later load cannot be what removes
    // its replica.
    ASSERT_TRUE(this->Until([&] { return this->SceneOf(1) == "Race"; }));
    EXPECT_EQ(this->SceneOf(2), "Menu") << "not in the room: stays";

    GameObject* car = NetworkObjects::Of(master).Instantiate("Probe", {}, {});
    ASSERT_NE(car, nullptr);
    const int id = car->GetComponent<NetworkView>()->ViewId();
    ASSERT_TRUE(this->Until([&] { return NetworkObjects::Of(*this->clients[1]).Find(id); }));

    // A late joiner gets the scene and the objects in one snapshot: the objects are built once
    // the scene is loaded, so the load does not take them away.
    ASSERT_TRUE(late.JoinRoom(master.CurrentRoom()->name));
    ASSERT_TRUE(this->Until([&] { return this->SceneOf(2) == "Race"; }));
    ASSERT_TRUE(this->Until([&] { return NetworkObjects::Of(late).Find(id) != nullptr; }));
    int frames = 5;
    // Used only to run frames: the count goes from 5 to -1, which takes five steps, and the result
    // is ignored. A load that came after the build would have taken the object away by then.
    this->Until([&] { return --frames < 0; });
    // Looked up again after those frames, so the checks use the view the client holds now.
    NetworkView* replica = NetworkObjects::Of(late).Find(id);
    ASSERT_NE(replica, nullptr);
    EXPECT_FALSE(replica->gameObject().IsDestroyed());
    EXPECT_EQ(replica->gameObject().scene().name, "Race");
    // The replica must live in the late device's own engine, not in the master's.
    EXPECT_EQ(&replica->gameObject().engine(), &this->engines[2]);

    this->clients[1]->automaticallySyncScene = false;
    ASSERT_TRUE(master.LoadScene("Menu"));
    // Device 2 still follows, so its change shows that the master's new scene went out before
    // device 1 is checked for staying put.
    ASSERT_TRUE(this->Until([&] { return this->SceneOf(2) == "Menu"; }));
    EXPECT_EQ(this->SceneOf(1), "Race") << "the switch is off";
}

}  // namespace
}  // namespace platform::test
