#pragma once
// Vehicle class of a race: cars or motorbikes.
#include "core/EnumNames.h"

#include <cstdint>

namespace Korvane {

enum class VehicleType : uint8_t { Car = 0, Bike = 1 };

template <>
struct EnumNames<VehicleType> {
    static constexpr std::array<std::string_view, 2> VALUES{"Car", "Bike"};
};

}  // namespace Korvane
