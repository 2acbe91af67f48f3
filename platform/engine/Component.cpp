/*
 * Forwards a component's calls to its owning GameObject and, through it, to the engine's live list
 * and task scheduler. A component has to be attached before transform() or engine() is called,
 * since both go straight through the owner.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner->transform();
}

Engine& Component::engine() const {
    return owner->engine();
}

void Component::SetEnabled(bool value) {
    if (enabledSelf == value) return;
    enabledSelf = value;
    if (owner) owner->eng->RefreshLive(*this);
}

TaskHandle Component::StartTask(Task<void> task) {
    // Only the object's active state counts here, not the component's own switch, so a disabled
    // component on an active object can still start tasks.
    if (!owner || destroyPending || !owner->ActiveInHierarchy() || owner->destroyPending) {
        Log::Error("task not started: object \"{}\" is inactive or destroyed",
                   owner ? owner->name : std::string("?"));
        return {};
    }
    return owner->eng->tasks.Start(std::move(task), this);
}

void Component::StopTask(TaskHandle& handle) {
    if (owner && handle) owner->eng->tasks.Stop(handle);
    handle = {};
}

void Component::StopAllTasks() {
    if (owner) owner->eng->tasks.StopOwnedBy(this);
}

bool Component::IsTaskRunning(TaskHandle handle) const {
    return owner && owner->eng->tasks.IsRunning(handle);
}

}  // namespace platform
