#pragma once
// One showroom entry: its index, how it appears and how it is painted.
#include "platform/engine/Component.h"

namespace Korvane {

class AbstractVisualizer;
class VehicleCustomizer;

class VisualizerData : public platform::Component {
public:
    int id = 0;
    AbstractVisualizer* visualizer = nullptr;
    VehicleCustomizer* customizer = nullptr;
};

}  // namespace Korvane
