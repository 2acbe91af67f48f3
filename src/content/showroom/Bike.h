#pragma once
// A bike's handling numbers.
#include "content/showroom/VehicleHandling.h"

namespace Games::Korvane {

class Bike : public VehicleHandling {};

}  // namespace Games::Korvane
