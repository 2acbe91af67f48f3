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
    /// Every kind hides its object when another entry is selected.
    virtual void OnEndVisualize();

protected:
    /// Sets the object's local placement and shows it.
    void Present(platform::Vector3 position, platform::Vector3 rotation, platform::Vector3 scale);
};

}  // namespace Korvane
