#pragma once
// Races the player has played, won and lost, as the account replies count them.
#include "api/records/JsonRecord.h"

namespace Korvane {

struct Races {
    float Total{};
    float Win{};
    float Lose{};

    bool operator==(const Races&) const = default;
};
KV_JSON_RECORD(Races, (Total, "total"), (Win, "win"), (Lose, "lose"));

}  // namespace Korvane
