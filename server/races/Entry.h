#pragma once

#include <cstdint>
#include <string>

namespace KorvaneServer {

// One entry amount of a vehicle type: what a race costs and pays.
struct Entry {
    std::int64_t id = 0;
    std::string vehicleType, title;
    std::int64_t entryPaise = 0, prizePaise = 0;
    double raceTime = 0;      ///< seconds
    double raceDistance = 0;  ///< road blocks
};

}  // namespace KorvaneServer
