#pragma once
// The winnings leaderboard: the top players of a period by prizes won, with the player's own
// rank beneath; the periods DAILY, MONTHLY, WEEKLY and TOP_WINNING in turn.
#include "screens/common/RankingPopup.h"

namespace Korvane {
struct LeaderboardDataParser;
}

namespace Korvane::UI {

class LeaderboardPopup : public RankingPopup {
public:
    static constexpr int PAGE_SIZE = 10;

protected:
    int PeriodCount() const override { return 4; }
    LeaderboardFilter& KeptFilter() override { return keptFilter; }
    void Request() override;

public:
    /// The period of the next opening: kept while the app runs.
    static inline LeaderboardFilter keptFilter = LeaderboardFilter::DAILY;

private:
    void OnReply(const LeaderboardDataParser& record);
};

}  // namespace Korvane::UI
