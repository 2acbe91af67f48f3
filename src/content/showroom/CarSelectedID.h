#pragma once
// The index a vehicle button stands for.
#include "platform/engine/Component.h"

namespace Korvane {

class CarSelectedID : public platform::Component {
public:
    int id = 0;
};

}  // namespace Korvane
