/*
 * Turns a configured flag into the state of the normal log: ExecuteAction asks DeviceDebugStatus
 * and passes the answer on.
 */
#include "core/ActionFramework/SetDebugStatus.h"

#include "platform/engine/BuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane {

// The build setting wins and the field is only the fallback: with debugLog set to false, a field
// of true has no effect.
bool SetDebugStatus::DeviceDebugStatus() const {
    return platform::BuildSettings::GetBool(BUILD_SETTING, otherDeviceDebugStatus);
}

void SetDebugStatus::ExecuteAction() {
    platform::Log::SetNormalEnabled(DeviceDebugStatus());
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::SetDebugStatus, SetDebugStatus,
                         f.Field("editorDebugStatus", &Korvane::SetDebugStatus::editorDebugStatus),
                         f.Field("otherDeviceDebugStatus",
                                 &Korvane::SetDebugStatus::otherDeviceDebugStatus));
