/*
 * Registers the primitive under the name MeshPrimitive, with its shape, size, centre and colour as
 * named fields.
 */
#include "track/MeshPrimitive.h"

#include "platform/prefabs/ComponentRegistry.h"

KV_REGISTER_COMPONENT_AS(Korvane::MeshPrimitive, MeshPrimitive,
                         f.Field("shape", &Korvane::MeshPrimitive::shape),
                         f.Field("size", &Korvane::MeshPrimitive::size),
                         f.Field("center", &Korvane::MeshPrimitive::center),
                         f.Field("color", &Korvane::MeshPrimitive::color));
