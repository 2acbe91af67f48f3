/*
 * Drives scene loading through a simulated engine: scenes are registered as builder functions,
 * requested by name or build index, and swapped in when a frame is stepped. A service that claims
 * a single-instance slot shows which objects outlive a load, while an event and a render hook
 * record what happens within the step.
 */
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/engine/SingleInstance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

// A long-lived service: the first instance wins and survives scene loads.
class Service : public Component {
public:
    // Static, so the values carry over from one test to the next unless SetUp resets them.
    static inline Service* Instance = nullptr;
    static inline int destroyed = 0;
    void OnCreate() override { ClaimSingleInstance(Instance, this); }
    void OnDestroy() override {
        // Runs for the duplicate too, and the first instance must still hold the slot afterwards,
        // so releasing has to leave another instance's claim alone.
        ReleaseSingleInstance(Instance, this);
        ++destroyed;
    }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Service::Instance = nullptr;
        Service::destroyed = 0;
        SceneManager& scenes = sim.engine().scenes;
        // Position in this list is the build index: Splash is 0 and Start is 1.
        scenes.SetBuildOrder({"Splash", "Start", "CarMultiplayer"});
        scenes.Register("Splash", [](Scene&) {
            GameObject::Create("Services")->AddComponent<Service>();
            GameObject::Create("SplashImage");
        });
        scenes.Register("Start", [](Scene&) {
            GameObject::Create("Services")->AddComponent<Service>();  // a duplicate
            GameObject::Create("Lobby");
        });
    }
    Simulation sim;
};

TEST_F(SceneManagerTest, ALoadTakesEffectAtTheEndOfTheFrameAndSurvivorsStay) {
    SceneManager& scenes = sim.engine().scenes;
    scenes.LoadScene("Splash");
    EXPECT_EQ(scenes.ActiveSceneName(), "");
    sim.Step();
    EXPECT_EQ(scenes.ActiveSceneName(), "Splash");
    EXPECT_EQ(scenes.ActiveBuildIndex(), 0);
    Service* first = Service::Instance;
    ASSERT_NE(first, nullptr);

    scenes.LoadScene(1);
    sim.Step();
    EXPECT_EQ(scenes.ActiveSceneName(), "Start");
    EXPECT_EQ(Service::Instance, first);  // the first instance won
    EXPECT_EQ(Service::destroyed, 1);     // the duplicate destroyed itself
    EXPECT_EQ(GameObject::Find("SplashImage"), nullptr);
    EXPECT_NE(GameObject::Find("Lobby"), nullptr);
    // Claiming the slot also moved the service's object out of Splash, which is why it did not go
    // away together with SplashImage.
    EXPECT_EQ(&first->gameObject().scene(), &scenes.PersistentScene());
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedAndTheLastRequestOfAFrameWins) {
    SceneManager& scenes = sim.engine().scenes;
    // Nowhere has no builder and index 7 lies outside the three-entry build order, so neither call
    // leaves a load pending.
    scenes.LoadScene("Nowhere");
    scenes.LoadScene(7);
    EXPECT_FALSE(scenes.LoadPending());
    scenes.LoadScene("Splash");
    scenes.LoadScene("Start");
    std::vector<std::string> loaded;
    // Subscribing after the requests is early enough, because the load happens inside the step.
    // Start has replaced Splash by then, so one event fires, not two.
    scenes.sceneLoaded.Subscribe([&](std::string name) { loaded.push_back(name); });
    sim.Step();
    EXPECT_EQ(loaded, (std::vector<std::string>{"Start"}));
}

// What a loaded scene hides when it starts (a controller's screens and popups) must never be
// drawn: its objects start before the frame that built them is rendered.
TEST_F(SceneManagerTest, ALoadedSceneStartsBeforeItsFirstFrameIsDrawn) {
    struct Hider : Component {
        bool* started = nullptr;
        void OnStart() override { *started = true; }
    };
    bool started = false;
    bool startedWhenDrawn = false;
    SceneManager& scenes = sim.engine().scenes;
    // Menu is missing from the build order; a registered builder is enough to load it by name.
    scenes.Register("Menu", [&started](Scene&) {
        GameObject::Create("Controller")->AddComponent<Hider>()->started = &started;
    });
    sim.engine().AddHook(EnginePhase::Render, [&] {
        if (scenes.ActiveSceneName() == "Menu") startedWhenDrawn = started;
    });
    scenes.LoadScene("Menu");
    // One step has to cover load, start and render. With a single step, a frame drawn before
    // OnStart leaves startedWhenDrawn false and no later frame can hide it.
    sim.Step();
    EXPECT_EQ(scenes.ActiveSceneName(), "Menu");
    EXPECT_TRUE(startedWhenDrawn);
}

}  // namespace
