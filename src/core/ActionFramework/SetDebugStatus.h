#pragma once
// Switches the client's debug log (the normal log lines) on or off; errors always pass.
#include "core/ActionFramework/Action.h"

#include <string_view>

namespace Korvane {

class SetDebugStatus : public ActionFramework::Action {
public:
    /// The build setting that, when present, chooses the device switch for a build.
    static constexpr std::string_view BUILD_SETTING = "debugLog";

    /// The value for a development run on the desktop; kept for the configuration, the
    /// switch itself follows the device value on every build.
    bool editorDebugStatus = true;
    /// The value for a player's device, unless the build setting chooses another.
    bool otherDeviceDebugStatus = true;

    /// The log's switch as this build runs it.
    bool DeviceDebugStatus() const;
    void ExecuteAction() override;
};

}  // namespace Korvane
