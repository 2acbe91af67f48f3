#pragma once
// Interface languages of the language screen; stored as their number in CurrentLanguage.
#include "core/EnumNames.h"

#include <cstdint>

namespace Korvane {

enum class Languages : int32_t { English = 0, Hindi = 1 };

template <>
struct EnumNames<Languages> {
    static constexpr std::array<std::string_view, 2> VALUES{"English", "Hindi"};
};

}  // namespace Korvane
