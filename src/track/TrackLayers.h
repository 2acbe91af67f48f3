#pragma once
// The object layers the road's templates and the race scenes agree on. The templates name
// them by number, so the numbers are fixed; the names are for masks built by name.
#include <cstdint>

namespace Korvane {

class TrackLayers {
public:
    static constexpr int ROAD = 8;  ///< road decks: what wheel rays and the respawn cast look for
    static constexpr const char* ROAD_NAME = "Road";
    static constexpr int MAP_ICON = 9;  ///< vehicle markers only the minimap's camera draws
    static constexpr const char* MAP_ICON_NAME = "MapIcon";

    /// Names the layers; call once at start, before masks are built by name.
    static void Register();
    static uint32_t RoadMask();
};

}  // namespace Korvane
