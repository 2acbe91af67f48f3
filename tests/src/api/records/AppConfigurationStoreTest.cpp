/*
 * Checks how a server configuration reply is copied into the persistent settings that
 * GameConstants exposes. Replies are parsed from JSON text, handed to StoreAppConfiguration, and
 * then judged by its return value, by the constants and by the recorded order of writes. A
 * recording store stands in for the settings store, so a test can also prove that nothing was
 * written.
 */
#include "api/records/AppConfigurationStore.h"

#include "core/GameConstants.h"
#include "src/core/FreshStores.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Korvane::Tests {
namespace {

// Remembers the order of the writes, which the lobby's re-evaluation may observe.
class RecordingStore : public platform::MemorySettingsStore {
public:
    // The key is noted on every call, even if the value is unchanged, and the base class still
    // stores the value so that later reads see it.
    void SetInt(std::string_view key, int value) override {
        writes.emplace_back(key);
        MemorySettingsStore::SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        writes.emplace_back(key);
        MemorySettingsStore::SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        writes.emplace_back(key);
        MemorySettingsStore::SetString(key, value);
    }
    std::vector<std::string> writes;
};

// Holds a value for each of the fifteen settings. The last three keys have no counterpart in the
// writes expected below. Numbers such as 25 arrive as integers although their constants are
// compared as floats.
constexpr const char* FULL_REPLY = R"({"status": 1, "message": "", "data": {
    "RACE_MODE_TARGET_SET_ENABLED": 1, "RACE_MODE_TIME_EVENT_ENABLED": 0,
    "MIN_AMOUNT_FOR_WITHDRAWAL_MONEY_REQUEST": 100, "UPDATE_RACE_TIMER_AFTER_MINUTES": 2,
    "FAKE_APP_ONLINE_USERS_COUNT": 750, "APP_PAYMENT_GATEWAY_ENABLED": 1,
    "PG_DISABLED_MINIMUM_APP_VERSION": 1.5, "RACE_RECENTER_COUNT_BREAKDOWN": 25,
    "RACES_COUNT_FOR_ENABLE_BIKE_MODE": 15, "CELEBRITY_SPLASH_SCREEN_ENABLED": 1,
    "CELEBRITY_SPLASH_SCREEN_FILE_URL": "https://cdn.example.com/splash.png",
    "MAX_ALLOWED_PING_LATENCY": 0.75, "MAX_WAIT_TIME_FOR_OPPONENT_AFTER_GAME_START": 45,
    "WEB_SUPPORT_BASE_URL": "https://support.example.com/", "MATCH_MAKING_TIME": 240,
    "hash_key": "AB:CD", "summary_key": "sum-1", "bundle_id": "com.example.korvane"}})";

// If the text gives no record, the failure is reported here and an empty record is returned, so
// the caller never dereferences an empty optional.
AppConfigurationDataParser Reply(const char* text) {
    auto reply = ReadRecord<AppConfigurationDataParser>(text);
    EXPECT_TRUE(reply) << text;
    return reply.value_or(AppConfigurationDataParser{});
}

class AppConfigurationStoreTest : public FreshStores {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, so that the recorder is the store in place when the
        // fixture is prepared.
        settings = recording;
        FreshStores::SetUp();
    }
    // GoogleTest builds a new fixture object for each test, so the list of writes starts empty
    // every time.
    std::shared_ptr<RecordingStore> recording = std::make_shared<RecordingStore>();
};

TEST_F(AppConfigurationStoreTest, SuccessfulReplyStoresEveryValue) {
    ASSERT_TRUE(StoreAppConfiguration(Reply(FULL_REPLY)));
    EXPECT_EQ(GameConstants::TargetSetEnable, 1);
    EXPECT_EQ(GameConstants::TimeEventEnable, 0);
    EXPECT_EQ(GameConstants::MinmumWithdrawalableAmount, 100);
    EXPECT_EQ(GameConstants::Update_Race_Timer_After_Minutes, 2);
    EXPECT_EQ(GameConstants::FakeAppOnlineUsersCount, 750);
    EXPECT_EQ(GameConstants::App_Payment_Game_Enabled, 1);
    EXPECT_FLOAT_EQ(GameConstants::Pg_Disabled_Minmum_App_Version, 1.5f);
    EXPECT_FLOAT_EQ(GameConstants::RaceRecenterCountBreakdown, 25.0f);
    EXPECT_FLOAT_EQ(GameConstants::RacesCountForEnableBikeMode, 15.0f);
    EXPECT_EQ(GameConstants::CelebritySplashScreenEnabled, 1);
    EXPECT_EQ(GameConstants::CelebritySplashScreenServerFileUrl.Get(),
              "https://cdn.example.com/splash.png");
    EXPECT_FLOAT_EQ(GameConstants::MaxAllowedPingLatency, 0.75f);
    EXPECT_EQ(GameConstants::MaxWaitTimeForOpponentAfterGameStart, 45);
    EXPECT_EQ(GameConstants::CustomerSupportUrl.Get(), "https://support.example.com/");
    EXPECT_EQ(GameConstants::MatchMakingTime, 240);
}

TEST_F(AppConfigurationStoreTest, WritesTimeEventFirstThenTheTableOrder) {
    StoreAppConfiguration(Reply(FULL_REPLY));
    // The whole list is compared, so a missing, extra or repeated write fails as well as a wrong
    // order. The time event comes first although the reply names the target set before it. These
    // are the store's keys, which can differ from the reply's: WEB_SUPPORT_BASE_URL is written as
    // CUSTOMER_SUPPORT_URL.
    EXPECT_EQ(recording->writes,
              (std::vector<std::string>{
                  "TIME_EVENT_ENABLE", "TARGET_SET_ENABLE", "MIN_AMOUNT_FOR_WITHDRAWAL",
                  "UPDATE_RACE_TIMER_AFTER_MINUTES", "FAKE_APP_ONLINE_USERS_COUNT",
                  "APP_PAYMENT_GATEWAY_ENABLED", "PG_DISABLED_MINIMUM_APP_VERSION",
                  "RACE_RECENTER_COUNT_BREAKDOWN", "RACES_COUNT_FOR_ENABLE_BIKE_MODE",
                  "CELEBRITY_SPLASH_SCREEN_ENABLED", "CELEBRITY_SPLASH_SCREEN_SERVER_FILE_URL",
                  "MAX_ALLOWED_PING_LATENCY", "MAX_WAIT_TIME_FOR_OPPONENT_AFTER_GAME_START",
                  "CUSTOMER_SUPPORT_URL", "MATCH_MAKING_TIME"}));
}

TEST_F(AppConfigurationStoreTest, MissingKeysOverwriteWithZeroButAnEmptySupportUrlKeepsTheOld) {
    // Both constants get a value beforehand so that overwriting and keeping can be told apart: the
    // count falls from 500 to 0, while the address survives the empty text in the reply.
    GameConstants::CustomerSupportUrl = "https://old.example.com/";
    GameConstants::FakeAppOnlineUsersCount = 500;
    ASSERT_TRUE(StoreAppConfiguration(Reply(R"({"status":1,"data":{"WEB_SUPPORT_BASE_URL":""}})")));
    EXPECT_EQ(GameConstants::MatchMakingTime, 0);
    EXPECT_EQ(GameConstants::FakeAppOnlineUsersCount, 0);
    EXPECT_FLOAT_EQ(GameConstants::MaxAllowedPingLatency, 0.0f);
    EXPECT_EQ(GameConstants::CustomerSupportUrl.Get(), "https://old.example.com/");
}

TEST_F(AppConfigurationStoreTest, NothingIsStoredWithoutSuccessAndData) {
    // The first two replies report success but carry no data; the other two carry data without
    // success. Status 12 shows that only exactly 1 counts, not just any non-zero number.
    for (const char* text :
         {R"({"status":1,"message":"Maintenance"})", R"({"status":1,"data":null})",
          R"({"status":12,"data":{"MATCH_MAKING_TIME":5}})",
          R"({"status":0,"data":{"MATCH_MAKING_TIME":5}})"}) {
        EXPECT_FALSE(StoreAppConfiguration(Reply(text))) << text;
        // The narrower scope follows the same rule and refuses the same replies.
        EXPECT_FALSE(StoreAppConfiguration(Reply(text), AppConfigurationScope::SplashScreen));
    }
    EXPECT_TRUE(recording->writes.empty());
    // 300 is what the constant reads with nothing stored. A stored reply would have left 5, and a
    // missing key treated as zero would have left 0.
    EXPECT_EQ(GameConstants::MatchMakingTime, 300);
}

TEST_F(AppConfigurationStoreTest, SplashScreenStoresOnlyItsSwitchAndFile) {
    ASSERT_TRUE(StoreAppConfiguration(Reply(FULL_REPLY), AppConfigurationScope::SplashScreen));
    // The same full reply now causes two writes instead of fifteen, still with the switch before
    // the file address.
    EXPECT_EQ(recording->writes,
              (std::vector<std::string>{"CELEBRITY_SPLASH_SCREEN_ENABLED",
                                        "CELEBRITY_SPLASH_SCREEN_SERVER_FILE_URL"}));
    EXPECT_EQ(GameConstants::CelebritySplashScreenEnabled, 1);
    EXPECT_EQ(GameConstants::CelebritySplashScreenServerFileUrl.Get(),
              "https://cdn.example.com/splash.png");
}

}  // namespace
}  // namespace Korvane::Tests
