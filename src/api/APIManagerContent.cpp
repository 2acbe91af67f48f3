// The configuration request and the read-only content, leaderboard and history operations.
#include "api/APIManager.h"
#include "api/ApiRoutes.h"

#include "core/EnumNames.h"
#include "core/GameConstants.h"
#include "platform/engine/BuildSettings.h"

namespace Korvane {

// Starts from an empty form instead of AfterAuthForm, so the request carries just the fields added
// here. The application key and bundle id come from the build settings, the two hash keys from
// GameConstants.
void APIManager::GetAppConfiguration(Callback onSuccess, Callback onFailed) {
    platform::FormBody form;
    form.Add("application_key", platform::BuildSettings::GetString("applicationKey"))
        .Add("hash_key", GameConstants::HashKey.Get())
        .Add("summary_key", GameConstants::SummaryHashKey.Get())
        .Add("bundle_id", platform::BuildSettings::GetString("packageId"))
        .Add("device_type", DeviceType())
        .Add("app_version", AppVersion());
    Post(ApiRoutes::GetAppConfiguration, std::move(form), std::move(onSuccess),
         std::move(onFailed));
}

void APIManager::GetFAQ(int pageIndex, Callback onSuccess, Callback onFailed) {
    platform::FormBody form;
    // The page index is sent as given, with no range check and no shift between zero-based and
    // one-based counting.
    form.Add("page", static_cast<long long>(pageIndex));
    Post(ApiRoutes::GetFAQ, std::move(form), std::move(onSuccess), std::move(onFailed));
}

void APIManager::GetCMS(std::string_view pageCode, Callback onSuccess, Callback onFailed) {
    platform::FormBody form;
    form.Add("page_code", std::string(pageCode));
    Post(ApiRoutes::GetCMS, std::move(form), std::move(onSuccess), std::move(onFailed));
}

// Passes no form at all, which Post accepts as an empty optional; the other requests here hand
// over a form, even if it has a single field.
void APIManager::GetSupport(Callback onSuccess, Callback onFailed) {
    Post(ApiRoutes::GetSupport, std::nullopt, std::move(onSuccess), std::move(onFailed));
}

// The filter travels as the text EnumName returns for it, so a change to that text changes what
// the server receives. The previous rank and both paging values are passed on unchanged, and this
// method keeps no paging state between calls.
void APIManager::GetGameleaderboard(LeaderboardFilter filter, int previousRank, int pageNumber,
                                    int pageSize, Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("filter", std::string(EnumName(filter)))
        .Add("prev_rank", static_cast<long long>(previousRank))
        .Add("page", static_cast<long long>(pageNumber))
        .Add("page_size", static_cast<long long>(pageSize));
    Post(ApiRoutes::GetGameleaderboard, std::move(form), std::move(onSuccess), std::move(onFailed));
}

void APIManager::GetRaceHistory(int page, Callback onSuccess, Callback onFailed) {
    platform::FormBody form = AfterAuthForm();
    form.Add("page", static_cast<long long>(page));
    Post(ApiRoutes::GetRaceHistory, std::move(form), std::move(onSuccess), std::move(onFailed));
}

}  // namespace Korvane
