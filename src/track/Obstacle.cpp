/*
 * Registers the obstacle component with its two lateral places as named fields.
 */
#include "track/Obstacle.h"

#include "platform/prefabs/ComponentRegistry.h"

KV_REGISTER_COMPONENT_AS(Korvane::Obstacle, Obstacle, f.Field("xMin", &Korvane::Obstacle::xMin),
                         f.Field("xMax", &Korvane::Obstacle::xMax));
