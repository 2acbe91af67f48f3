#pragma once
// Something in the way on a chunk: it stands at one of two lateral places, chosen with its z
// by the chunk's obstacles controller.
#include "platform/engine/Component.h"

namespace Korvane {

class Obstacle : public platform::Component {
public:
    float xMin = -4.5f;  ///< world x of the one place
    float xMax = 4.5f;   ///< world x of the other
};

}  // namespace Korvane
