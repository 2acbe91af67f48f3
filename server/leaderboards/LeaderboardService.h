#pragma once

#include "server/core/ServiceContext.h"
#include "server/http/ApiRouter.h"

#include <cstdint>
#include <string>

namespace KorvaneServer {

// Race leaderboards by period (prizes won), the bonus leaderboard, bonus milestones and the
// referral bonus history.
class LeaderboardService {
public:
    explicit LeaderboardService(const ServiceContext& context) : ctx(context) {}
    void Register(ApiRouter& router);

    /// Unix time where the period of `filter` began, in the configured time zone; 0 for all time.
    static std::int64_t PeriodStart(const std::string& filter, std::int64_t now,
                                    int timezoneOffsetMinutes);

private:
    ApiReply Leaderboard(const ApiRequest& form, const Caller& caller);
    ApiReply Winners(const ApiRequest& form);
    ApiReply Milestones();
    ApiReply ReferralHistory(const ApiRequest& form, const Caller& caller);

    ServiceContext ctx;
};

}  // namespace KorvaneServer
