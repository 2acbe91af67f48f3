#pragma once
// Installs the device services into a running engine: the connectivity service for the
// configured server (made current, probing on its own thread) and a hook at the start of each
// frame that delivers queued connectivity changes and toasts on the main thread. Removing the
// installation (destruction) undoes all of it; the engine must outlive it.
#include "platform/device/Connectivity.h"
#include "platform/engine/Engine.h"

#include <memory>

namespace platform {

class DeviceServices {
public:
    struct Options {
        Connectivity::Options connectivity;
        bool probeInBackground = true;  ///< off in tests, which call RefreshNow()
    };

    explicit DeviceServices(Engine& engine, Options options);
    explicit DeviceServices(Engine& engine) : DeviceServices(engine, Options{}) {}
    ~DeviceServices();
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    Connectivity& connectivity() { return *service; }

    /// What the frame hook runs; main thread.
    static void DeliverPending(Connectivity& connectivity);

private:
    Engine& engine;
    std::unique_ptr<Connectivity> service;
    Engine::HookId hook = 0;
};

}  // namespace platform
