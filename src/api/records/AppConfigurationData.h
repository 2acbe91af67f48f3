/*
 * Holds one app configuration reply after its JSON keys have been read into typed members.
 * StoreAppConfiguration then copies most of them to GameConstants; members start at zero or empty,
 * so an absent key looks the same as a zero sent by the server.
 */
#pragma once
// The client limits and switches the server steers without a new release.
#include "api/records/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Korvane {

struct AppConfigurationData {
    // Switches are kept as integers and handed on unchanged; JSON true and false are read as 1 and
    // 0.
    int32_t RaceModeTargetSetEnabled{};
    int32_t RaceModeTimeEventEnabled{};
    int32_t MinmumWithdrawalableAmount{};   ///< rupees
    int32_t UpdateRaceTimerAfterMinutes{};  ///< minutes
    int32_t FakeAppOnlineUsersCount{};
    int32_t AppPaymentGameEnabled{};
    // One decimal number, not a dotted version: the text "1.2.3" does not parse as a number.
    float PgDisabledMinmumAppVersion{};
    int64_t RaceRecenterCountBreakdown{};   ///< rupees
    int64_t RacesCountForEnableBikeMode{};  ///< races
    int32_t CelebritySplashScreenEnabled{};
    std::string CelebritySplashScreenFileUrl;        ///< absolute address
    float MaxAllowedPingLatency{};                   ///< seconds
    int32_t MaxWaitTimeForOpponentAfterGameStart{};  ///< seconds
    std::string WebSupportBaseUrl;
    int32_t MatchMakingTime{};  ///< seconds
    // This key and the two members after it are not copied to GameConstants, so they are available
    // only from the parsed reply.
    std::string HashKey;
    std::string SummaryKey;
    std::string BundleId;

    bool operator==(const AppConfigurationData&) const = default;
};
// Keys match exactly, including case: the last three are lower case. A new member needs an entry
// here as well as its declaration.
KV_JSON_RECORD(AppConfigurationData, (RaceModeTargetSetEnabled, "RACE_MODE_TARGET_SET_ENABLED"),
               (RaceModeTimeEventEnabled, "RACE_MODE_TIME_EVENT_ENABLED"),
               (MinmumWithdrawalableAmount, "MIN_AMOUNT_FOR_WITHDRAWAL_MONEY_REQUEST"),
               (UpdateRaceTimerAfterMinutes, "UPDATE_RACE_TIMER_AFTER_MINUTES"),
               (FakeAppOnlineUsersCount, "FAKE_APP_ONLINE_USERS_COUNT"),
               (AppPaymentGameEnabled, "APP_PAYMENT_GATEWAY_ENABLED"),
               (PgDisabledMinmumAppVersion, "PG_DISABLED_MINIMUM_APP_VERSION"),
               (RaceRecenterCountBreakdown, "RACE_RECENTER_COUNT_BREAKDOWN"),
               (RacesCountForEnableBikeMode, "RACES_COUNT_FOR_ENABLE_BIKE_MODE"),
               (CelebritySplashScreenEnabled, "CELEBRITY_SPLASH_SCREEN_ENABLED"),
               (CelebritySplashScreenFileUrl, "CELEBRITY_SPLASH_SCREEN_FILE_URL"),
               (MaxAllowedPingLatency, "MAX_ALLOWED_PING_LATENCY"),
               (MaxWaitTimeForOpponentAfterGameStart,
                "MAX_WAIT_TIME_FOR_OPPONENT_AFTER_GAME_START"),
               (WebSupportBaseUrl, "WEB_SUPPORT_BASE_URL"), (MatchMakingTime, "MATCH_MAKING_TIME"),
               (HashKey, "hash_key"), (SummaryKey, "summary_key"), (BundleId, "bundle_id"));

}  // namespace Korvane
