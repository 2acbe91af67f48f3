/*
 * Registers BikePopup with the fields of VehicleClassPopup, adding none.
 */
#include "screens/BikePopup.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"

KV_REGISTER_COMPONENT_AS(Korvane::UI::BikePopup, BikePopup,
                         Korvane::UI::VehicleClassPopup::Fields(f));
