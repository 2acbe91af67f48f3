#pragma once
// A showroom bike: placed where the garage camera frames it while shown.
#include "content/showroom/AbstractVisualizer.h"

namespace Korvane {

class BikeVisualizer : public AbstractVisualizer {
public:
    platform::Vector3 FinalPosition;
    platform::Vector3 FinalRotation;  ///< Euler degrees
    platform::Vector3 FinalScale = platform::Vector3::One();

    void OnStartVisualize() override { Present(FinalPosition, FinalRotation, FinalScale); }
    void OnEndVisualize() override;
};

}  // namespace Korvane
