/*
 * Exercises the static PushLayer from registration to delivery: Start installs the handlers,
 * Deliver and ChangePermission call them, and the records show what was kept. The layer and
 * Redaction hold state for the whole process, so the fixture clears both after each test. The
 * temporary folder belongs to the fixture, which lets an id outlive a Reset within one test.
 */
#include "platform/device/DeviceId.h"
#include "platform/engine/Redaction.h"
#include "platform/sdk/PushLayer.h"
#include "tests/platform/device/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

using platform::PushLayer;

class PushLayerTest : public ::testing::Test {
protected:
    void TearDown() override {
        PushLayer::Reset();
        platform::Redaction::ClearSecrets();
    }
    platform::test::TempDataFolder folder;
};

TEST_F(PushLayerTest, IssuesOneStableIdOnceRegistered) {
    EXPECT_FALSE(PushLayer::Subscribed());
    EXPECT_EQ(PushLayer::SubscriptionUserId(), "");

    // While registration is held, Start yields no id; releasing the hold is enough to issue one,
    // with no second Start.
    PushLayer::HoldRegistration(true);
    PushLayer::Start("app-id", {});
    EXPECT_EQ(PushLayer::SubscriptionUserId(), "");

    PushLayer::HoldRegistration(false);
    const std::string id = PushLayer::SubscriptionUserId();
    EXPECT_TRUE(platform::DeviceId::IsValid(id));
    PushLayer::Reset();  // a later start of the app
    PushLayer::Start("app-id", {});
    // The same id after Reset and a new Start shows that it is not made afresh on each start.
    EXPECT_EQ(PushLayer::SubscriptionUserId(), id);
}

TEST_F(PushLayerTest, DeliversToTheHandlersAndRecordsWithSecretsMasked) {
    platform::Redaction::AddSecret("s3cr3t-key");
    std::vector<std::string> seen;
    // The handlers are given by position: received, opened, permission changed. The prefixes r:,
    // o: and p: show which one ran.
    PushLayer::Start("",
                     {[&](const PushLayer::Notification& n) { seen.push_back("r:" + n.body); },
                      [&](const PushLayer::Notification& n) { seen.push_back("o:" + n.actionId); },
                      [&](std::string_view s) { seen.push_back("p:" + std::string(s)); }});
    // The last argument chooses the handler: false means the notification was received, true that
    // it was opened.
    PushLayer::Deliver({"Race at 8", {{"key", "s3cr3t-key"}}, ""}, false);
    PushLayer::Deliver({"Race at 8", nullptr, "join"}, true);
    PushLayer::ChangePermission("Authorized");
    EXPECT_EQ(seen, (std::vector<std::string>{"r:Race at 8", "o:join", "p:Authorized"}));

    const auto records = PushLayer::Recorded();
    // The start itself is the first record, so the three later calls make four.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]["kind"], "start");
    EXPECT_EQ(records[0]["has_app_id"], false);
    EXPECT_EQ(records[1]["kind"], "received");
    EXPECT_EQ(records[1]["additional_data"]["key"], platform::Redaction::MASK);
    EXPECT_EQ(records[2]["kind"], "opened");
    EXPECT_EQ(records[2]["action_id"], "join");
    EXPECT_EQ(records[3]["status"], "Authorized");
}

TEST_F(PushLayerTest, NothingArrivesBeforeStart) {
    bool called = false;
    // A notification delivered before Start is dropped rather than queued; if it were replayed on
    // Start, it would set called.
    PushLayer::Deliver({"early", nullptr, ""}, false);
    PushLayer::Start("", {[&](const PushLayer::Notification&) { called = true; }, {}, {}});
    PushLayer::Deliver({"tap", nullptr, ""}, true);  // no opened handler: ignored
    EXPECT_FALSE(called);
}

}  // namespace
