/*
 * Registers CarSelectedID as a component and exposes its id field.
 */
#include "content/showroom/CarSelectedID.h"

#include "platform/prefabs/ComponentRegistry.h"

KV_REGISTER_COMPONENT_AS(Korvane::CarSelectedID, CarSelectedID,
                         f.Field("id", &Korvane::CarSelectedID::id));
