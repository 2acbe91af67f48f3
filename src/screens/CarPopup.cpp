/*
 * Registers CarPopup with the fields of VehicleClassPopup, adding none.
 */
#include "screens/CarPopup.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"

KV_REGISTER_COMPONENT_AS(Korvane::UI::CarPopup, CarPopup,
                         Korvane::UI::VehicleClassPopup::Fields(f));
