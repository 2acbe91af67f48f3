#pragma once
// A showroom car.
#include "content/showroom/PlacedVisualizer.h"

namespace Korvane {

class CarVisualizer : public PlacedVisualizer {};

}  // namespace Korvane
