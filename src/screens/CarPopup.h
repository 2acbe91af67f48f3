#pragma once
// Information about the car class.
#include "screens/VehicleClassPopup.h"

namespace Korvane::UI {

class CarPopup : public VehicleClassPopup {};

}  // namespace Korvane::UI
