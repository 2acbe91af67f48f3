#include "track/ObstaclesController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "track/BlockGenerator.h"
#include "track/Chunk.h"
#include "track/Obstacle.h"
#include "track/SeedFactory.h"

#include <cmath>
#include <cstdint>

namespace Korvane {

void ObstaclesController::OnCreate() {
    obstacles = gameObject().GetComponentsInChildren<Obstacle>(true);
    chunk = gameObject().GetComponentInParent<Chunk>();
    if (!chunk) platform::Log::Error("{}: obstacles outside a chunk stay put", gameObject().name);
}

void ObstaclesController::OnStart() {
    PlaceObstacles();
}

namespace {

// Obstacles collide, so in a race for money both players must meet them in the same places:
// their draws come from the race seed and the chunk's place on the road, never from a generator
// whose state depends on what else this client drew.
int ObstacleSeed(float chunkStartZ) {
    const auto place = static_cast<uint32_t>(static_cast<int32_t>(std::lround(chunkStartZ * 10)));
    return static_cast<int>(static_cast<uint32_t>(BlockGenerator::raceSeed) * 0x9E3779B1u ^ place);
}

constexpr int Z_STEPS = 1 << 20;  ///< resolution of a drawn position along the chunk

}  // namespace

void ObstaclesController::PlaceObstacles() {
    if (!chunk) return;
    float low = chunk->GetMinBound().z + zOffset;
    float high = chunk->GetMaxBound().z - zOffset;
    // A chunk shorter than both margins: everything goes to its middle rather than outside.
    if (high < low) low = high = chunk->GetCenter().z;
    SeedFactory draws(ObstacleSeed(chunk->GetMinBound().z));
    for (Obstacle* obstacle : obstacles) {
        const float t = static_cast<float>(draws.GetRandomInt(0, Z_STEPS + 1)) / Z_STEPS;
        const float z = low + (high - low) * t;
        const float x = draws.GetRandomInt(0, 2) == 1 ? obstacle->xMax : obstacle->xMin;
        obstacle->transform().SetPosition({x, 0, z});
    }
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::ObstaclesController, ObstaclesController,
                         f.Field("zOffset", &Korvane::ObstaclesController::zOffset));
