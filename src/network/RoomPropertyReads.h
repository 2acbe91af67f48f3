#pragma once
// Typed reads of a room's custom properties with the reader's default for a missing key, a
// missing room, a null or a value of another type.
#include "platform/rooms/Room.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace Korvane {

/// Any integer type is accepted: another client's value may arrive widened.
inline int32_t ReadIntProperty(const platform::Room* room, std::string_view key, int32_t fallback) {
    const platform::RoomValue* value = room ? room->Property(key) : nullptr;
    if (!value) return fallback;
    const auto number = value->ToInteger();
    if (!number || *number < std::numeric_limits<int32_t>::min() ||
        *number > std::numeric_limits<int32_t>::max())
        return fallback;
    return static_cast<int32_t>(*number);
}

inline bool ReadBoolProperty(const platform::Room* room, std::string_view key, bool fallback) {
    const platform::RoomValue* value = room ? room->Property(key) : nullptr;
    if (!value) return fallback;
    return value->AsBool().value_or(fallback);
}

}  // namespace Korvane
