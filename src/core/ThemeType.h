#pragma once
// Scenery theme of a track.
#include "core/EnumNames.h"

#include <cstdint>

namespace Korvane {

enum class ThemeType : uint8_t { City = 0, Forest = 1, Snow = 2, Desert = 3 };

template <>
struct EnumNames<ThemeType> {
    static constexpr std::array<std::string_view, 4> VALUES{"City", "Forest", "Snow", "Desert"};
};

}  // namespace Korvane
