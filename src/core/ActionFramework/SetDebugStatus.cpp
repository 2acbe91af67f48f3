/*
 * Applies otherDeviceDebugStatus to the global log switch each time the action runs.
 */
#include "core/ActionFramework/SetDebugStatus.h"

#include "platform/engine/Log.h"

namespace Korvane {

void SetDebugStatus::ExecuteAction() {
    platform::Log::SetNormalEnabled(otherDeviceDebugStatus);
}

}  // namespace Korvane
