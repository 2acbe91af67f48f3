#pragma once
// Kind of a race: over a fixed distance (TargetSet) or against the clock (TimeEvent).
#include "core/EnumNames.h"

#include <cstdint>

namespace Korvane {

enum class RaceType : uint8_t { TargetSet = 0, TimeEvent = 1 };

template <>
struct EnumNames<RaceType> {
    static constexpr std::array<std::string_view, 2> VALUES{"TargetSet", "TimeEvent"};
};

}  // namespace Korvane
