/*
 * Runs the configured actions synchronously during creation, so one that throws stops the rest.
 */
#include "core/ActionFramework/ActionHook.h"

namespace Korvane {

void ActionHook::OnCreate() {
    for (const auto& action : onCreateActions)
        if (action) action->ExecuteAction();
}

}  // namespace Korvane
