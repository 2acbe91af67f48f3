#pragma once
// Bike models; a name is also the settings key of that model's body colour.
#include "core/EnumNames.h"

#include <cstdint>

namespace Korvane {

enum class BikeType : uint8_t {
    Ninja = 0,
    Offroad = 1,
    Ducati = 2,
    HondaCB = 3,
    Jawa = 4,
    Z1000 = 5
};

template <>
struct EnumNames<BikeType> {
    static constexpr std::array<std::string_view, 6> VALUES{"Ninja",   "Offroad", "Ducati",
                                                            "HondaCB", "Jawa",    "Z1000"};
};

}  // namespace Korvane
