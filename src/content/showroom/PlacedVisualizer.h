#pragma once
// A showroom vehicle (the car and bike visualisers are the same): placed where the garage
// camera frames it while shown.
#include "content/showroom/AbstractVisualizer.h"
#include "platform/prefabs/FieldTable.h"

namespace Korvane {

class PlacedVisualizer : public AbstractVisualizer {
public:
    platform::Vector3 FinalPosition;
    platform::Vector3 FinalRotation;  ///< Euler degrees
    platform::Vector3 FinalScale = platform::Vector3::One();

    void OnStartVisualize() override { Present(FinalPosition, FinalRotation, FinalScale); }

    template <typename T>
    static void Fields(platform::FieldTable<T>& f) {
        f.Field("FinalPosition", &PlacedVisualizer::FinalPosition)
            .Field("FinalRotation", &PlacedVisualizer::FinalRotation)
            .Field("FinalScale", &PlacedVisualizer::FinalScale);
    }
};

}  // namespace Korvane
