/*
 * Numbers the lobby choices from 0 and lists their names in the same order, so VALUES[2] is the
 * name of PrivateRace.
 */
#pragma once
// The lobby entry a player took.
#include "core/EnumNames.h"

#include <cstdint>

namespace Korvane {

enum class RaceItem : uint8_t { Practice = 0, PlayWithMoney = 1, PrivateRace = 2, QuickRace = 3 };

template <>
struct EnumNames<RaceItem> {
    static constexpr std::array<std::string_view, 4> VALUES{"Practice", "PlayWithMoney",
                                                            "PrivateRace", "QuickRace"};
};

}  // namespace Korvane
