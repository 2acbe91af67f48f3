/*
 * Registers CarVisualizer as a component with the placement fields of PlacedVisualizer.
 */
#include "content/showroom/CarVisualizer.h"

#include "platform/prefabs/ComponentRegistry.h"

KV_REGISTER_COMPONENT_AS(Korvane::CarVisualizer, CarVisualizer,
                         Korvane::PlacedVisualizer::Fields(f));
