/*
 * Checks that the social SDK is initialised once per process state and that each surviving manager
 * reports an activation. The tests create managers on a simulated engine and compare the kinds of
 * calls recorded by the social layer, whose static state is reset after each test. A failed
 * initialisation, the stored login callbacks and the reading of a profile from JSON are covered as
 * well.
 */
#include "integrations/SocialProfileParser.h"
#include "integrations/SocialSdkManager.h"
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/sdk/SocialLayer.h"
#include "tests/platform/device/TempDataFolder.h"

#include <gtest/gtest.h>

namespace Korvane {
namespace {

using platform::SocialLayer;

class SocialSdkManagerTest : public ::testing::Test {
protected:
    // Some tests destroy objects themselves, so each is checked before it is destroyed. The step
    // lets the destruction finish before the layer is reset; a forced failure or a finished
    // initialisation would otherwise leak into the next test.
    void TearDown() override {
        for (platform::GameObject* object : objects)
            if (platform::GameObject::Exists(object)) platform::GameObject::Destroy(object);
        sim.Step();
        SocialLayer::Reset();
    }
    SocialSdkManager* Create(const std::string& name = "SocialSdkManager") {
        platform::Engine& engine = sim.engine();
        objects.push_back(platform::GameObject::Create(engine, engine.scenes.ActiveScene(), name));
        return objects.back()->AddComponent<SocialSdkManager>();
    }
    static std::vector<std::string> Kinds() {
        std::vector<std::string> kinds;
        for (const auto& record : SocialLayer::Recorded())
            kinds.push_back(record["kind"]);
        return kinds;
    }

    platform::test::TempDataFolder folder;
    platform::ScopedLogCapture logs;
    platform::Simulation sim;
    std::vector<platform::GameObject*> objects;
};

TEST_F(SocialSdkManagerTest, InitialisesOnceAndReportsEachActivation) {
    SocialSdkManager* first = Create();
    EXPECT_EQ(SocialSdkManager::Instance, first);
    // Read without a step, so both calls must already have been made while the component was being
    // added.
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"init", "activate_app"}));

    Create("SocialSdkManager (2)");  // a duplicate neither initialises nor activates
    sim.Step();
    EXPECT_EQ(SocialSdkManager::Instance, first);
    EXPECT_FALSE(platform::GameObject::Exists(objects[1]));
    EXPECT_EQ(Kinds().size(), 2u);

    platform::GameObject::Destroy(objects[0]);
    sim.Step();
    Create("SocialSdkManager (3)");  // SDK already initialised: activation only
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"init", "activate_app", "activate_app"}));
}

TEST_F(SocialSdkManagerTest, AFailedInitialisationIsLoggedAndNotCounted) {
    // Has to be set before the manager is created, because adding the component already
    // initialises the SDK.
    SocialLayer::FailInit(true);
    Create();
    // The attempt itself is recorded, but no activation may follow it.
    EXPECT_EQ(Kinds(), std::vector<std::string>{"init"});
    EXPECT_TRUE(logs->Contains("Failed to Initialize the social SDK"));
}

TEST_F(SocialSdkManagerTest, TheSocialButtonOnlyStoresItsCallbacks) {
    SocialSdkManager* manager = Create();
    int calls = 0;
    // Both callbacks raise the same counter, so a call to either one would show in the check for
    // zero.
    manager->OnLoginWithSocialButtonClicked([&] { ++calls; }, [&] { ++calls; });
    manager->LoginWithSocialNetwork();
    manager->GetUserInfo();
    sim.Step();
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(manager->OnLoginSuccess && manager->OnLoginFailed);
    // Calling the stored callback by hand proves that it is the one passed in.
    manager->OnLoginSuccess();
    EXPECT_EQ(calls, 1);
}

TEST(SocialProfileParser, ReadsTheProfileFields) {
    const auto profile =
        ReadRecord<SocialProfileParser>(R"({"id":"42","name":"Asha","email":"a@b.in"})");
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(*profile, (SocialProfileParser{"42", "Asha", "a@b.in"}));
}

}  // namespace
}  // namespace Korvane
