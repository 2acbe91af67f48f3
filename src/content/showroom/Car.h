#pragma once
// A car's handling numbers.
#include "content/showroom/VehicleHandling.h"

namespace Games::Korvane {

class Car : public VehicleHandling {};

}  // namespace Games::Korvane
