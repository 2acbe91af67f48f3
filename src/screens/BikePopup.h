#pragma once
// Information about the bike class.
#include "screens/VehicleClassPopup.h"

namespace Korvane::UI {

class BikePopup : public VehicleClassPopup {};

}  // namespace Korvane::UI
