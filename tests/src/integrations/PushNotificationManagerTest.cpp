/*
 * Checks the push notification manager against a recorded push layer and a fake server. On its
 * first frame the manager sets up the service and stores the device's push id; later notifications
 * are turned into a status text. The first manager also supplies the push id to the server client
 * through a hook, so the sign-up tests read the token from the request that was sent. Without a
 * manager a fixed placeholder goes out instead.
 */
#include "api/ApiServiceHooks.h"
#include "integrations/PushNotificationManager.h"
#include "platform/sdk/PushLayer.h"
#include "tests/src/api/ApiTestFixture.h"

namespace Korvane::Tests {
namespace {

using platform::PushLayer;

class PushNotificationManagerTest : public ApiTest {
protected:
    void TearDown() override {
        ApiTest::TearDown();
        // The push layer's records and the status text are static, so they are cleared after the
        // base fixture has shut down, and the next test starts without them.
        PushLayer::Reset();
        PushNotificationManager::extraMessage.clear();
    }
    PushNotificationManager* CreatePush(const std::string& name = "PushNotificationManager") {
        return NewObject(name)->AddComponent<PushNotificationManager>();
    }
    std::string SentToken(std::string_view path) {
        // Returns the token of the first request to that path. The marker below keeps a request
        // that was never sent apart from one sent with an empty token.
        for (const auto& request : fake.Requests())
            if (request.path == path) return request.Field("device_token");
        return "<not sent>";
    }
};

TEST_F(PushNotificationManagerTest, StartStoresThePushIdAndSetsUpTheService) {
    PushNotificationManager* push = CreatePush();
    ASSERT_EQ(PushNotificationManager::Instance, push);
    // Planted after the instance is set but before the first frame, to show that starting up
    // clears an old text.
    PushNotificationManager::extraMessage = "stale";
    sim.Step();

    EXPECT_EQ(PushNotificationManager::extraMessage, "");
    EXPECT_FALSE(push->GetPushID().empty());
    EXPECT_EQ(GameConstants::DeviceToken.Get(), push->GetPushID());
    EXPECT_TRUE(logs->Contains("pushState.subscriptionStatus.subscribed : true"));
    std::vector<std::string> kinds;
    for (const auto& record : PushLayer::Recorded())
        kinds.push_back(record["kind"]);
    // The whole list is compared, so the order of the set-up calls counts as well as their
    // presence. The tag is the fourth record, hence index 3 below.
    EXPECT_EQ(kinds, (std::vector<std::string>{"log_level", "start", "foreground_display", "tag",
                                               "clear_notifications"}));
    EXPECT_EQ(PushLayer::Recorded()[3]["key"], "data");
}

TEST_F(PushNotificationManagerTest, NotificationTextsAndNoScreenChange) {
    CreatePush();
    sim.Step();
    const std::string scene = sim.engine().scenes.ActiveSceneName();
    struct Case {
        PushLayer::Notification notification;
        bool opened;
        std::string expected;
    };
    // A delivered notification, an opened one, and one opened through a button. The button's id
    // takes precedence over the text and brings the data with it as compact JSON.
    const std::vector<Case> cases{
        {{"Race soon", nullptr, ""}, false, "Notification received with text: Race soon"},
        {{"Race soon", {{"id", 7}}, ""}, true, "Notification opened with text: Race soon"},
        {{"Race soon", {{"id", 7}}, "join"}, true, R"(Pressed ButtonId: join  Data {"id":7})"},
    };
    for (const Case& c : cases) {
        PushLayer::Deliver(c.notification, c.opened);
        EXPECT_EQ(PushNotificationManager::extraMessage, c.expected);
    }
    PushLayer::ChangePermission("Denied");
    EXPECT_TRUE(logs->Contains("stateChanges.to.status: Denied"));
    // Neither opening a notification nor a permission change may load another scene.
    EXPECT_EQ(sim.engine().scenes.ActiveSceneName(), scene);
}

TEST_F(PushNotificationManagerTest, ASecondManagerRemovesItself) {
    PushNotificationManager* first = CreatePush();
    CreatePush("PushNotificationManager (2)");
    sim.Step();
    EXPECT_EQ(PushNotificationManager::Instance, first);
    EXPECT_FALSE(platform::GameObject::Exists(objects[1]));
}

TEST_F(PushNotificationManagerTest, AnUnregisteredDeviceGetsItsTokenAtTheNextSignUp) {
    // Registration is held back, so the manager starts without a push id and must leave the stored
    // token empty.
    PushLayer::HoldRegistration(true);
    CreatePush();
    sim.Step();
    EXPECT_EQ(GameConstants::DeviceToken.Get(), "");

    PushLayer::HoldRegistration(false);
    Outcome outcome;
    Manager().VerifyOTP("1234", outcome.OnSuccess(), outcome.OnFailed());
    // The request completes over several frames, so the simulation is pumped until one of the two
    // callbacks has fired.
    ASSERT_TRUE(Pump([&] { return outcome.Done(); }));
    const std::string pushId = PushNotificationManager::Instance->GetPushID();
    // The id became available after start-up, so the sign-up has to ask for it afresh, send it and
    // store it.
    EXPECT_EQ(SentToken("/beforeauth/verify_otp"), pushId);
    EXPECT_EQ(GameConstants::DeviceToken.Get(), pushId);
}

TEST_F(PushNotificationManagerTest, TheServerClientsPushIdHookLivesWithTheFirstManager) {
    ASSERT_FALSE(ApiServiceHooks::pushId);
    PushNotificationManager* first = CreatePush();
    CreatePush("PushNotificationManager (2)");
    sim.Step();
    ASSERT_TRUE(ApiServiceHooks::pushId);
    // The hook must answer with the id of the first manager after the duplicate has removed
    // itself.
    EXPECT_EQ(ApiServiceHooks::pushId(), first->GetPushID());

    platform::GameObject::Destroy(objects[0]);
    sim.Step();
    EXPECT_FALSE(ApiServiceHooks::pushId);
    Outcome outcome;
    // Signing up must still work with the hook gone: the server client sends its placeholder
    // instead of calling an empty function.
    Manager().VerifyOTP("1234", outcome.OnSuccess(), outcome.OnFailed());
    ASSERT_TRUE(Pump([&] { return outcome.Done(); }));
    EXPECT_EQ(SentToken("/beforeauth/verify_otp"), APIManager::NO_DEVICE_TOKEN);
}

TEST_F(PushNotificationManagerTest, WithoutAPushServiceAPlaceholderGoesOutAndNothingIsStored) {
    Outcome outcome;
    Manager().VerifyOTP("1234", outcome.OnSuccess(), outcome.OnFailed());
    ASSERT_TRUE(Pump([&] { return outcome.Done(); }));
    EXPECT_EQ(SentToken("/beforeauth/verify_otp"), APIManager::NO_DEVICE_TOKEN);
    // The placeholder is only sent. Were it stored, it could later pass for a real device token.
    EXPECT_EQ(GameConstants::DeviceToken.Get(), "");
}

}  // namespace
}  // namespace Korvane::Tests
