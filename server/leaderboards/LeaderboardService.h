#pragma once

#include "server/core/ServiceContext.h"
#include "server/http/ApiRouter.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace KorvaneServer {

class Database;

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

    /// One board in one period: the rows of board_totals a reply ranks.
    struct BoardPeriod {
        std::string board;
        std::string filter;
        std::int64_t start = 0;
    };
    static std::int64_t CountRanked(Database& db, const BoardPeriod& period);
    /// 1 + the players with more than `amount`.
    static std::int64_t RankOf(Database& db, const BoardPeriod& period, std::int64_t amount);
    static std::optional<std::int64_t> OwnAmount(Database& db, const BoardPeriod& period,
                                                 std::int64_t userId);
    /// Writes each row's rank from its "amount" (then removed); `skip` rows come before it.
    static void AssignRanks(Database& db, const BoardPeriod& period, std::int64_t skip,
                            nlohmann::json& rows);

    ServiceContext ctx;
};

}  // namespace KorvaneServer
