/*
 * Checks the analytics tracker through the events that the analytics layer records. The first
 * tracker created becomes the shared instance and installs the custom event hook used by the
 * server client; a second one removes itself, and destroying the first clears both. Events sent
 * directly and events sent through the hook must both arrive with their secret values blanked.
 */
#include "api/ApiServiceHooks.h"
#include "integrations/AnalyticsTracker.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/sdk/AnalyticsLayer.h"
#include "tests/platform/device/TempDataFolder.h"

#include <gtest/gtest.h>

namespace Korvane {
namespace {

class AnalyticsTrackerTest : public ::testing::Test {
protected:
    AnalyticsTracker* Create(const std::string& name) {
        platform::Engine& engine = sim.engine();
        platform::GameObject* object =
            platform::GameObject::Create(engine, engine.scenes.ActiveScene(), name);
        // Kept in order of creation, so objects[0] is the first tracker and objects[1] the
        // duplicate. Tests look at these pointers after the component may be gone.
        objects.push_back(object);
        return object->AddComponent<AnalyticsTracker>();
    }

    // Declared before the simulation, so the folder is there before the engine starts and is
    // removed only after the engine has shut down.
    platform::test::TempDataFolder folder;
    platform::Simulation sim;
    std::vector<platform::GameObject*> objects;
};

TEST_F(AnalyticsTrackerTest, ReportsScreenVisitsAndCustomEventsWithSecretsBlank) {
    AnalyticsTracker* tracker = Create("AnalyticsTracker");
    // No frame has run yet: the instance must be set as soon as the component is added.
    ASSERT_EQ(AnalyticsTracker::Instance, tracker);
    tracker->ScreenVisit("OtpPopup", "LoginScreen");
    // Two shapes of secret: a form field and a JSON member inside a string. Only the value goes,
    // so "phone=98&otp=1234" becomes "phone=98&otp=" and the JSON stays well formed.
    tracker->CustomEvent("verify_otp", {{"APIData", "phone=98&otp=1234"},
                                        {"success", R"({"data":{"auth_key":"abc123"}})"}});

    const auto records = platform::AnalyticsLayer::Recorded();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["name"], platform::AnalyticsLayer::SCREEN_VIEW);
    EXPECT_EQ(records[0]["parameters"]["screen_name"], "OtpPopup");
    EXPECT_EQ(records[0]["parameters"]["from_screen"], "LoginScreen");
    EXPECT_EQ(records[1]["name"], "verify_otp");
    EXPECT_EQ(records[1]["parameters"]["APIData"], "phone=98&otp=");
    EXPECT_EQ(records[1]["parameters"]["success"], R"({"data":{"auth_key":""}})");
}

TEST_F(AnalyticsTrackerTest, ASecondTrackerRemovesItself) {
    AnalyticsTracker* first = Create("AnalyticsTracker");
    Create("AnalyticsTracker (2)");
    sim.Step();
    EXPECT_EQ(AnalyticsTracker::Instance, first);
    EXPECT_FALSE(platform::GameObject::Exists(objects[1]));
    // With the duplicate gone, removing the first tracker must leave the instance null and not
    // pointing at a destroyed component.
    platform::GameObject::Destroy(objects[0]);
    sim.Step();
    EXPECT_EQ(AnalyticsTracker::Instance, nullptr);
}

TEST_F(AnalyticsTrackerTest, TheServerClientsEventHookLivesWithTheFirstTracker) {
    // The hook is static, so this first makes sure that no earlier test left one behind.
    ASSERT_FALSE(ApiServiceHooks::customEvent);
    AnalyticsTracker* first = Create("AnalyticsTracker");
    // The duplicate comes and goes before the hook is checked, because its removal must not take
    // away the hook the first tracker installed.
    Create("AnalyticsTracker (2)");
    sim.Step();
    ASSERT_EQ(AnalyticsTracker::Instance, first);
    ASSERT_TRUE(ApiServiceHooks::customEvent);
    ApiServiceHooks::customEvent("get_faqs", {{"success", "otp=1234"}});
    const auto records = platform::AnalyticsLayer::Recorded();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["name"], "get_faqs");
    EXPECT_EQ(records[0]["parameters"]["success"], "otp=");

    platform::GameObject::Destroy(objects[0]);
    sim.Step();
    EXPECT_FALSE(ApiServiceHooks::customEvent);
}

TEST_F(AnalyticsTrackerTest, TheTrackerOutlivesASceneChange) {
    AnalyticsTracker* tracker = Create("AnalyticsTracker");
    sim.engine().scenes.Register("Lobby", [](platform::Scene&) {});
    sim.engine().scenes.LoadScene("Lobby");
    // Gives the requested scene change frames to happen; the assertion below makes sure that it
    // did, since otherwise the tracker's survival would prove nothing.
    sim.Step(2);
    ASSERT_EQ(sim.engine().scenes.ActiveSceneName(), "Lobby");
    EXPECT_TRUE(platform::GameObject::Exists(objects[0]));
    EXPECT_EQ(AnalyticsTracker::Instance, tracker);
}

}  // namespace
}  // namespace Korvane
