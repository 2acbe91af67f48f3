/*
 * Follows the attribution events from the static Raise functions through the controller to the
 * records of the attribution layer. The event data comes from the API manager and the player name
 * from GameConstants, so a test sets both before raising. Further tests check the setup calls made
 * at start, with and without simulated fresh installs. The last one checks that events are
 * delivered while a controller exists and is enabled, and are dropped otherwise.
 */
#include "integrations/DeepLinkEventsController.h"
#include "platform/sdk/AttributionLayer.h"
#include "tests/src/api/ApiTestFixture.h"

namespace Korvane::Tests {
namespace {

using platform::AttributionLayer;

class DeepLinkEventsControllerTest : public ApiTest {
protected:
    // Steps one frame before returning, so the controller has started by the time a test raises an
    // event.
    DeepLinkEventsController* CreateController() {
        auto* controller =
            NewObject("DeepLinkEventsController")->AddComponent<DeepLinkEventsController>();
        sim.Step();
        return controller;
    }
    /// The standard events sent to the service, as {name, fields}.
    static std::vector<nlohmann::json> Sent() {
        std::vector<nlohmann::json> out;
        // Setup and identity records are left out. Each pair of name and fields becomes a
        // two-element JSON array, which is why the expected values are built with json::array.
        for (const auto& record : AttributionLayer::Recorded())
            if (record["kind"] == "event") out.push_back({record["name"], record["fields"]});
        return out;
    }
};

TEST_F(DeepLinkEventsControllerTest, EachEventReachesTheServiceWithItsParameters) {
    Manager();
    CreateController();
    GameConstants::PlayerName = "Rider7";
    APIManager::Instance->deepLinkEventData.affiliation = "campaign-a";  // set by the scene
    APIManager::Instance->deepLinkEventData.addedAmount = 250;

    DeepLinkEventsController::RaiseLoginCompleted();
    DeepLinkEventsController::RaiseSignUpCompleted();
    DeepLinkEventsController::RaiseAddMoneyCompleted();
    DeepLinkEventsController::SetUserID(APIManager::Instance->deepLinkEventData);

    const auto sent = Sent();
    // Four calls were made but three events are expected: SetUserID sets the identity and is
    // checked separately on the last record.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0],
              nlohmann::json::array(
                  {AttributionLayer::LOGIN, {{"alias", "Rider7"}, {"affiliation", "campaign-a"}}}));
    EXPECT_EQ(sent[1], nlohmann::json::array(
                           {AttributionLayer::COMPLETE_REGISTRATION, {{"alias", "Rider7"}}}));
    // The added amount of 250 goes out twice, as revenue and as shipping.
    EXPECT_EQ(sent[2], nlohmann::json::array({AttributionLayer::PURCHASE,
                                              {{"alias", "Rider7"},
                                               {"affiliation", "campaign-a"},
                                               {"currency", "USD"},
                                               {"tax", 0},
                                               {"revenue", 250},
                                               {"shipping", 250},
                                               {"description", "Payment Success"}}}));
    EXPECT_EQ(AttributionLayer::Recorded().back()["identity"], "Rider7");
    EXPECT_TRUE(logs->Contains("Login : Rider7 : campaign-a"));
    EXPECT_TRUE(logs->Contains("COMPLETE_REGISTRATION : Rider7"));
    EXPECT_TRUE(logs->Contains("Add Money : Rider7 : campaign-a : 250 : Payment Success"));
}

TEST_F(DeepLinkEventsControllerTest, StartEnablesTrackingAndDebugOnlyWhenAsked) {
    for (const bool simulateInstalls : {false, true}) {
        // Deletes what the previous pass recorded; otherwise the second pass would also see the
        // kinds of the first.
        std::filesystem::remove(folder.Data() / AttributionLayer::RECORD_FILE);
        // Set before the controller is created, because the setting is read when it starts.
        platform::BuildSettings::Set("attributionSimulateFreshInstalls", simulateInstalls);
        platform::GameObject* object = NewObject("DeepLinkEventsController");
        object->AddComponent<DeepLinkEventsController>();
        sim.Step();
        std::vector<std::string> kinds;
        for (const auto& record : AttributionLayer::Recorded())
            kinds.push_back(record["kind"]);
        std::vector<std::string> expected{"tracking", "init"};
        // The debug call has to come before tracking and init, so it is expected at the front:
        // debug, tracking, init.
        if (simulateInstalls) expected.insert(expected.begin(), "debug");
        EXPECT_EQ(kinds, expected) << simulateInstalls;
        // Removes this pass's controller, so that the next pass starts with a single new one.
        platform::GameObject::Destroy(object);
        sim.Step();
    }
}

TEST_F(DeepLinkEventsControllerTest, RaisingWithoutAControllerOrWhileDisabledDoesNothing) {
    // The event data normally comes from the API manager, so this call also shows that raising
    // copes with there being none.
    DeepLinkEventsController::RaiseAddMoneyCompleted();  // no APIManager, no controller
    DeepLinkEventsController* controller = CreateController();
    controller->SetEnabled(false);
    DeepLinkEventsController::RaiseLoginCompleted();
    EXPECT_TRUE(Sent().empty());

    controller->SetEnabled(true);
    DeepLinkEventsController::RaiseLoginCompleted();
    // Exactly one event: the one raised while the controller was disabled was dropped, not kept
    // for later delivery.
    EXPECT_EQ(Sent().size(), 1u);
    platform::GameObject::Destroy(&controller->gameObject());
    sim.Step();
    DeepLinkEventsController::RaiseLoginCompleted();
    EXPECT_EQ(Sent().size(), 1u);
    // The destroyed controller must have unsubscribed, since the event is static and would
    // otherwise go on calling into it.
    EXPECT_FALSE(DeepLinkEventsController::LoginCompleted.HasListeners());
}

}  // namespace
}  // namespace Korvane::Tests
