#pragma once
// Runs the actions configured on an object when the object is created, in their order. A
// scene file names each action by the path of an object that holds it:
//     {"type": "ActionHook", "onCreateActions": ["DebugSettings/Actions"]}
#include "core/ActionFramework/Action.h"
#include "platform/engine/Component.h"

#include <vector>

namespace Korvane {

class ActionHook : public platform::Component {
public:
    /// Executed in this order by OnCreate; empty entries (null paths) are skipped.
    std::vector<ActionFramework::Action*> onCreateActions;

    void OnCreate() override;
};

}  // namespace Korvane
