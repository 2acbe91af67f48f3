/*
 * Registers BikeVisualizer as a component with the placement fields of PlacedVisualizer.
 */
#include "content/showroom/BikeVisualizer.h"

#include "platform/prefabs/ComponentRegistry.h"

KV_REGISTER_COMPONENT_AS(Korvane::BikeVisualizer, BikeVisualizer,
                         Korvane::PlacedVisualizer::Fields(f));
