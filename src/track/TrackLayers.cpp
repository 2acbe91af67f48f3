/*
 * Names the fixed layers for the engine; the road mask is built from the number, not the name.
 */
#include "track/TrackLayers.h"

#include "platform/engine/Layers.h"

namespace Korvane {

void TrackLayers::Register() {
    platform::Layers::SetName(ROAD, ROAD_NAME);
    platform::Layers::SetName(MAP_ICON, MAP_ICON_NAME);
}

uint32_t TrackLayers::RoadMask() {
    return platform::Layers::MaskOf(ROAD);
}

}  // namespace Korvane
