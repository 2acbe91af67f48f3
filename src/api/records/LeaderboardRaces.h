#pragma once
// Races the player has played, won and lost, as the leaderboard counts them.
#include "api/records/JsonRecord.h"

#include <cstdint>

namespace Korvane {

struct LeaderboardRaces {
    int64_t Total{};
    int64_t Win{};
    int64_t Lose{};

    bool operator==(const LeaderboardRaces&) const = default;
};
KV_JSON_RECORD(LeaderboardRaces, (Total, "total"), (Win, "win"), (Lose, "lose"));

}  // namespace Korvane
