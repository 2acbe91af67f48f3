#pragma once
// Car models; a name is also the settings key of that model's body colour.
#include "core/EnumNames.h"

#include <cstdint>

namespace Korvane {

enum class CarType : uint8_t {
    Sedan = 0,
    Coupe = 1,
    Zonda = 2,
    Dodge = 3,
    Jeep = 4,
    Muscle = 5,
    OffRoader = 6,
    Shelby = 7
};

template <>
struct EnumNames<CarType> {
    static constexpr std::array<std::string_view, 8> VALUES{
        "Sedan", "Coupe", "Zonda", "Dodge", "Jeep", "Muscle", "OffRoader", "Shelby"};
};

}  // namespace Korvane
