#pragma once
// One showroom entry's way of appearing: started when the entry is selected, ended when
// another one is.
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace Korvane {

class AbstractVisualizer : public platform::Component {
public:
    virtual void OnStartVisualize() = 0;
    virtual void OnVisualize() {}
    virtual void OnEndVisualize() = 0;

protected:
    /// Sets the object's local placement and shows it.
    void Present(platform::Vector3 position, platform::Vector3 rotation, platform::Vector3 scale);
};

}  // namespace Korvane
