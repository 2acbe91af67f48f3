/*
 * Runs the configured actions synchronously, so one finishes before the next starts and OnCreate
 * returns only after the last.
 */
#include "core/ActionFramework/ActionHook.h"

#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane {

void ActionHook::OnCreate() {
    for (ActionFramework::Action* action : onCreateActions)
        if (action) action->ExecuteAction();
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::ActionHook, ActionHook,
                         f.Field("onCreateActions", &Korvane::ActionHook::onCreateActions));
