#pragma once
// Switches the client's debug log (the normal log lines) on or off; errors always pass.
#include "core/ActionFramework/Action.h"

namespace Korvane {

class SetDebugStatus : public ActionFramework::Action {
public:
    /// The value for a development run on the desktop; kept for the configuration, the
    /// switch itself follows otherDeviceDebugStatus on every build.
    bool editorDebugStatus = true;
    bool otherDeviceDebugStatus = true;

    void ExecuteAction() override;
};

}  // namespace Korvane
