#pragma once
// A configured action that a scene runs at a given moment (see ActionHook). An action is a
// component, so a scene file configures it on an object with its fields and names it by the
// object's path; the object serves as its asset and need not be active.
#include "platform/engine/Component.h"

namespace ActionFramework {

class Action : public platform::Component {
public:
    virtual void ExecuteAction() = 0;
};

}  // namespace ActionFramework
