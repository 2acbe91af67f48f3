/*
 * Registers Bike as a component with the fields of VehicleHandling.
 */
#include "content/showroom/Bike.h"

#include "platform/prefabs/ComponentRegistry.h"

KV_REGISTER_COMPONENT_AS(Games::Korvane::Bike, Bike, Games::Korvane::VehicleHandling::Fields(f));
