/*
 * Logs events and screen views through the static AnalyticsLayer and reads them back as JSON
 * records. Each test creates its temporary data folder before the first call, because the record
 * file lives there and must start out absent.
 */
#include "platform/sdk/AnalyticsLayer.h"
#include "tests/platform/device/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

using platform::AnalyticsLayer;

TEST(AnalyticsLayer, RecordsEventsInOrderWithTheirParameters) {
    platform::test::TempDataFolder folder;
    EXPECT_TRUE(AnalyticsLayer::LogEvent("login", {{"APIData", "phone=98765"}}));
    EXPECT_TRUE(AnalyticsLayer::LogScreenView("OtpScreen", {{"from_screen", "LoginScreen"}}));

    const auto records = AnalyticsLayer::Recorded();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["name"], "login");
    EXPECT_EQ(records[0]["parameters"], nlohmann::json({{"APIData", "phone=98765"}}));
    // A screen view is stored as an ordinary event under a fixed name, with the screen's name
    // added to the caller's own parameters.
    EXPECT_EQ(records[1]["name"], AnalyticsLayer::SCREEN_VIEW);
    EXPECT_EQ(records[1]["parameters"]["screen_name"], "OtpScreen");
    EXPECT_EQ(records[1]["parameters"]["from_screen"], "LoginScreen");
    EXPECT_TRUE(records[1].contains("timestamp"));
    EXPECT_TRUE(std::filesystem::exists(folder.Data() / AnalyticsLayer::RECORD_FILE));
}

TEST(AnalyticsLayer, BlanksSecretsInParameterValues) {
    platform::test::TempDataFolder folder;
    AnalyticsLayer::LogEvent("verify_otp", {{"APIData", "phone=1&otp=4321&auth_key=k3y"}});
    const auto records = AnalyticsLayer::Recorded();
    ASSERT_EQ(records.size(), 1u);
    // The names stay and only the values of otp and auth_key are cut, while phone=1 is kept whole.
    EXPECT_EQ(records[0]["parameters"]["APIData"], "phone=1&otp=&auth_key=");
}

TEST(AnalyticsLayer, NothingRecordedReadsAsNoRecords) {
    platform::test::TempDataFolder folder;
    EXPECT_TRUE(AnalyticsLayer::Recorded().empty());
}

}  // namespace
