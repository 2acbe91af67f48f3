#pragma once
// Whether this device may run the game. The splash waits for a completed, passed check before
// its video; the server's own refusal of an installation comes in the configuration reply.
#include <memory>

namespace Korvane {

class DeviceIntegrityCheck {
public:
    virtual ~DeviceIntegrityCheck() = default;
    /// Starts the check; calling it again while one runs or after it completed does nothing.
    virtual void Start() = 0;
    virtual bool IsComplete() const = 0;
    /// Meaningful once complete.
    virtual bool HasPassed() const = 0;

    /// The check in use; the passing one unless another was set.
    static DeviceIntegrityCheck& Current();
    /// Null restores the passing one.
    static void SetCurrent(std::shared_ptr<DeviceIntegrityCheck> check);
};

}  // namespace Korvane
