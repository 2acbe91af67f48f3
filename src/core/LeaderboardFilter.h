#pragma once
// Period or kind of a leaderboard list.
#include "core/EnumNames.h"

#include <cstdint>

namespace Korvane {

enum class LeaderboardFilter : int32_t { DAILY = 0, MONTHLY = 1, WEEKLY = 2, TOP_WINNING = 3 };

template <>
struct EnumNames<LeaderboardFilter> {
    static constexpr std::array<std::string_view, 4> VALUES{"DAILY", "MONTHLY", "WEEKLY",
                                                            "TOP_WINNING"};
};

}  // namespace Korvane
