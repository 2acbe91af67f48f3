#pragma once
// Runs the actions configured on an object when the object is created, in their order.
#include "core/ActionFramework/Action.h"
#include "platform/engine/Component.h"

#include <memory>
#include <vector>

namespace Korvane {

class ActionHook : public platform::Component {
public:
    /// Executed in this order by OnCreate; empty entries are skipped.
    std::vector<std::shared_ptr<ActionFramework::Action>> onCreateActions;

    void OnCreate() override;
};

}  // namespace Korvane
