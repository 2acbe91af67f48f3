#pragma once
// What a renderer draws for an object of the road's templates: one coloured primitive in the
// object's own space. Pure data; colliders are separate components, so a kerb can look
// different from the box that stops a car.
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"
#include "track/PrimitiveShape.h"

namespace Korvane {

class MeshPrimitive : public platform::Component {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    platform::Vector3 size = platform::Vector3::One();  ///< full extents before scale; a
                                                        ///< cylinder's axis is y
    platform::Vector3 center;                           ///< offset from the object's origin
    platform::Color color = platform::Color::White();
};

}  // namespace Korvane
