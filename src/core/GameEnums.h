#pragma once
// The player's current choices for this run of the process (race type, vehicle, theme, race
// item). Kept in memory only; every field starts at its first value.
#include "core/BikeType.h"
#include "core/CarType.h"
#include "core/RaceItem.h"
#include "core/RaceType.h"
#include "core/ThemeType.h"
#include "core/VehicleType.h"

namespace Korvane {

struct GameEnums {
    static inline RaceType raceType{};
    static inline VehicleType vehicleType{};
    static inline ThemeType themeType{};
    static inline CarType carType{};
    static inline BikeType bikeType{};
    static inline RaceItem raceItem{};  ///< the lobby entry taken
};

}  // namespace Korvane
