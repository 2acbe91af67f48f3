#pragma once
// Putting a vehicle back on the road: a box cast straight down at the vehicle's depth finds the
// road surface (a hit that is not road moves the search one unit further along), and the vehicle
// stands there upright in the middle of the road, keeping its forward speed. The cast passes
// through the vehicle's own body: it is not an obstacle on its own road.
#include "platform/engine/Vector3.h"

#include <cstdint>

namespace platform {
class Engine;
class Rigidbody;
class Transform;
}  // namespace platform

namespace Korvane {

class RoadRecentre {
public:
    static constexpr int MAX_CASTS = 101;
    static constexpr float LIFT = 1.5f;  ///< units above the road hit

    float castHeight = 10;    ///< y the box is cast from
    float castDistance = 12;  ///< units it is cast over

    /// Where a vehicle at depth `z` goes back on the road.
    platform::Vector3 Find(platform::Engine& engine, float z, uint32_t roadLayer) const;
    /// Finds the place of `vehicle` and puts it there with `body` (may be null).
    void Place(platform::Engine& engine, platform::Transform& vehicle, platform::Rigidbody* body,
               uint32_t roadLayer) const;
};

}  // namespace Korvane
