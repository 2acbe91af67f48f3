#include "core/CommanTickManager/ProcessingUpdate.h"

#include "platform/engine/FrameProfiler.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/Time.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace CommanTickManager {

ProcessingUpdate::ProcessingUpdate() {
    ticks.reserve(INITIAL_TICK_CAPACITY);
}

void ProcessingUpdate::OnCreate() {
    platform::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
    platform::ClaimSingleInstance(processingUpdate, this);
}

void ProcessingUpdate::OnDestroy() {
    platform::ReleaseSingleInstance(processingUpdate, this);
}

// Index loops bounded by the live count: a registration changed by another object during the
// pass neither invalidates an iterator nor reads past the end.
void ProcessingUpdate::OnUpdate() {
    KV_PROFILE_SCOPE("ProcessingUpdate::Tick");
    for (std::int32_t i = 0; i < countTicks; ++i)
        ticks[static_cast<size_t>(i)]->Tick();
}

void ProcessingUpdate::OnFixedUpdate() {
    KV_PROFILE_SCOPE("ProcessingUpdate::FixedTick");
    for (std::int32_t i = 0; i < countTicksFixed; ++i)
        fixedTicks[static_cast<size_t>(i)]->FixedTick();
}

void ProcessingUpdate::OnLateUpdate() {
    KV_PROFILE_SCOPE("ProcessingUpdate::LateTick");
    for (std::int32_t i = 0; i < countTicksLate; ++i)
        lateTicks[static_cast<size_t>(i)]->LateTick();
}

}  // namespace CommanTickManager

KV_REGISTER_COMPONENT_AS(CommanTickManager::ProcessingUpdate, ProcessingUpdate);
