#pragma once
// A showroom bike.
#include "content/showroom/PlacedVisualizer.h"

namespace Korvane {

class BikeVisualizer : public PlacedVisualizer {};

}  // namespace Korvane
