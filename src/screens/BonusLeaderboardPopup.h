#pragma once
// The bonus leaderboard: the players of a period by bonus earned; the player's own row shows
// only when the player is among them. The periods DAILY, MONTHLY and WEEKLY in turn.
#include "screens/common/RankingPopup.h"

namespace Korvane {
struct BonusLeaderboardDataParser;
}

namespace Korvane::UI {

class BonusLeaderboardPopup : public RankingPopup {
protected:
    int PeriodCount() const override { return 3; }
    LeaderboardFilter& KeptFilter() override { return keptFilter; }
    void Request() override;

public:
    /// The period of the next opening: kept while the app runs.
    static inline LeaderboardFilter keptFilter = LeaderboardFilter::DAILY;

private:
    void OnReply(const BonusLeaderboardDataParser& record);
};

}  // namespace Korvane::UI
