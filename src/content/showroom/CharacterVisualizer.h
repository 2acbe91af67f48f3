#pragma once
// A showroom character: only shown and hidden, where the scene put it.
#include "content/showroom/AbstractVisualizer.h"

namespace Korvane {

class CharacterVisualizer : public AbstractVisualizer {
public:
    void OnStartVisualize() override;
};

}  // namespace Korvane
