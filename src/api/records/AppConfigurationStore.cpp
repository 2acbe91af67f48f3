/*
 * Copies an accepted configuration reply into the static values of GameConstants.
 * StoreAppConfiguration checks the reply first, then writes either the splash values alone or the
 * full set, and both paths share StoreSplashScreen so the two cannot drift apart.
 */
#include "api/records/AppConfigurationStore.h"

#include "core/GameConstants.h"

namespace Korvane {
namespace {

void StoreSplashScreen(const AppConfigurationData& data) {
    GameConstants::CelebritySplashScreenEnabled = data.CelebritySplashScreenEnabled;
    GameConstants::CelebritySplashScreenServerFileUrl = data.CelebritySplashScreenFileUrl;
}

// In the order of the configuration table, except that the time-event switch goes first.
void StoreAll(const AppConfigurationData& data) {
    GameConstants::TimeEventEnable = data.RaceModeTimeEventEnabled;
    GameConstants::TargetSetEnable = data.RaceModeTargetSetEnabled;
    GameConstants::MinmumWithdrawalableAmount = data.MinmumWithdrawalableAmount;
    GameConstants::Update_Race_Timer_After_Minutes = data.UpdateRaceTimerAfterMinutes;
    GameConstants::FakeAppOnlineUsersCount = data.FakeAppOnlineUsersCount;
    GameConstants::App_Payment_Game_Enabled = data.AppPaymentGameEnabled;
    GameConstants::Pg_Disabled_Minmum_App_Version = data.PgDisabledMinmumAppVersion;
    // A float holds whole numbers exactly up to 16777216; 16777217 would be stored as 16777216.
    GameConstants::RaceRecenterCountBreakdown = static_cast<float>(data.RaceRecenterCountBreakdown);
    GameConstants::RacesCountForEnableBikeMode =
        static_cast<float>(data.RacesCountForEnableBikeMode);
    StoreSplashScreen(data);
    GameConstants::MaxAllowedPingLatency = data.MaxAllowedPingLatency;
    GameConstants::MaxWaitTimeForOpponentAfterGameStart = data.MaxWaitTimeForOpponentAfterGameStart;
    // An empty address would wipe the support link already in use, so the earlier one stays.
    if (!data.WebSupportBaseUrl.empty()) GameConstants::CustomerSupportUrl = data.WebSupportBaseUrl;
    GameConstants::MatchMakingTime = data.MatchMakingTime;
}

}  // namespace

bool StoreAppConfiguration(const AppConfigurationDataParser& reply, AppConfigurationScope scope) {
    // The data is tested before either branch dereferences it; a refused reply leaves every
    // constant as it was.
    if (reply.Status != ReplyStatus::SUCCESS || !reply.Data) return false;
    if (scope == AppConfigurationScope::SplashScreen)
        StoreSplashScreen(*reply.Data);
    else
        StoreAll(*reply.Data);
    return true;
}

}  // namespace Korvane
