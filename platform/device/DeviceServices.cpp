/*
 * Ties the connectivity service to an engine's lifetime and frame loop. The constructor installs
 * the service, then the hook, then starts probing; the destructor removes the hook before it stops
 * the service, because the hook uses it.
 */
#include "platform/device/DeviceServices.h"

#include "platform/device/Toast.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/Log.h"

namespace platform {

DeviceServices::DeviceServices(Engine& host, Options options) : engine(host) {
    const std::optional<ServerEndpoint> endpoint = ServerEndpoint::FromBuildSettings();
    if (!endpoint) Log::Error("connectivity: the build settings give no usable server address");
    service =
        std::make_unique<Connectivity>(endpoint.value_or(ServerEndpoint{}), options.connectivity);
    Connectivity::SetCurrent(service.get());
    hook = engine.AddHook(EnginePhase::Input, [this] { DeliverPending(*service); });
    if (options.probeInBackground) service->Start();
}

DeviceServices::~DeviceServices() {
    engine.RemoveHook(hook);
    service->Stop();
    // Cleared only if this service is still the current one, so an instance installed later stays.
    if (&Connectivity::Current() == service.get()) Connectivity::SetCurrent(nullptr);
}

void DeviceServices::DeliverPending(Connectivity& connectivity) {
    KV_PROFILE_SCOPE("DeviceServices::DeliverPending");
    connectivity.DeliverChanges();
    Toast::DeliverQueued();
}

}  // namespace platform
