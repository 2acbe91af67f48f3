#pragma once
// Scatters the obstacles below it along its chunk when it starts: each at a random z inside
// the chunk, `zOffset` clear of both ends, and on one of its two lateral places. The draws
// come from the toolkit's shared generator, so the places are local to this device.
#include "platform/engine/Component.h"

#include <vector>

namespace Korvane {

class Chunk;
class Obstacle;

class ObstaclesController : public platform::Component {
public:
    std::vector<Obstacle*> obstacles;  ///< from its descendants, when created
    float zOffset = 10;                ///< world units kept clear at both ends of the chunk
    Chunk* chunk = nullptr;            ///< the chunk above it

    /// Draws new places for every obstacle.
    void PlaceObstacles();

    void OnCreate() override;
    void OnStart() override;
};

}  // namespace Korvane
