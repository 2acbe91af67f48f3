/*
 * Registers Car as a component with the fields of VehicleHandling.
 */
#include "content/showroom/Car.h"

#include "platform/prefabs/ComponentRegistry.h"

KV_REGISTER_COMPONENT_AS(Games::Korvane::Car, Car, Games::Korvane::VehicleHandling::Fields(f));
