/*
 * Drives the static AttributionLayer through tracking, session start, identity and events, then
 * reads its records back from a temporary data folder. Calls are recorded in the order they are
 * made, and the Init callback reports through its error string whether the session could be
 * recorded. Secrets are registered with Redaction, which is shared by the whole process.
 */
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/Redaction.h"
#include "platform/sdk/AttributionLayer.h"
#include "tests/platform/device/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using platform::AttributionLayer;

TEST(AttributionLayer, RecordsSessionIdentityAndEventsInOrder) {
    platform::test::TempDataFolder folder;
    // The starting text differs from the empty string expected below, so a callback that never ran
    // would fail the test.
    std::string error = "not called";
    AttributionLayer::EnableTracking(true);
    AttributionLayer::Init([&](const nlohmann::json& parameters, const std::string& e) {
        EXPECT_TRUE(parameters.is_object());
        error = e;
    });
    EXPECT_EQ(error, "");
    EXPECT_TRUE(AttributionLayer::SetIdentity("Rider7").is_object());
    AttributionLayer::SendEvent(AttributionLayer::PURCHASE, {{"alias", "Rider7"}, {"revenue", 50}});

    const auto records = AttributionLayer::Recorded();
    // One record for each of the four calls above, in call order.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]["kind"], "tracking");
    EXPECT_EQ(records[1]["kind"], "init");
    EXPECT_EQ(records[2]["identity"], "Rider7");
    EXPECT_EQ(records[3]["name"], AttributionLayer::PURCHASE);
    EXPECT_EQ(records[3]["fields"], nlohmann::json({{"alias", "Rider7"}, {"revenue", 50}}));
}

TEST(AttributionLayer, MasksSecretsInEventFields) {
    platform::test::TempDataFolder folder;
    platform::Redaction::AddSecret("k3y-9f2a");
    AttributionLayer::SendEvent(AttributionLayer::LOGIN, {{"affiliation", "ref k3y-9f2a"}});
    // Cleared before the assertions, so a failed ASSERT can't leave the secret registered for
    // later tests.
    platform::Redaction::ClearSecrets();
    const auto records = AttributionLayer::Recorded();
    ASSERT_EQ(records.size(), 1u);
    // Only the secret part is replaced; "ref " around it survives.
    EXPECT_EQ(records[0]["fields"]["affiliation"], "ref " + std::string(platform::Redaction::MASK));
}

TEST(AttributionLayer, ReportsAnErrorWhenTheSessionCannotBeRecorded) {
    platform::test::TempDataFolder folder;
    platform::ScopedLogCapture logs;
    // The data folder's place is taken by a file, so nothing can be written there.
    std::filesystem::create_directories(folder.Data().parent_path());
    // The temporary stream is closed at the end of this statement, so the file is in place before
    // Init runs.
    std::ofstream(folder.Data()) << "x";
    std::string error;
    AttributionLayer::Init([&](const nlohmann::json&, const std::string& e) { error = e; });
    EXPECT_FALSE(error.empty());
}

}  // namespace
