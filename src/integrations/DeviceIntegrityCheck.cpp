/*
 * Holds the check in use in one shared slot; replacing it can destroy the old one, so don't keep
 * Current's reference across SetCurrent.
 */
#include "integrations/DeviceIntegrityCheck.h"

#include "integrations/PassingDeviceIntegrityCheck.h"

namespace Korvane {

namespace {
std::shared_ptr<DeviceIntegrityCheck>& Slot() {
    static std::shared_ptr<DeviceIntegrityCheck> check;
    return check;
}
}  // namespace

DeviceIntegrityCheck& DeviceIntegrityCheck::Current() {
    // Also refills the slot after SetCurrent(nullptr), with a new check not yet started.
    if (!Slot()) Slot() = std::make_shared<PassingDeviceIntegrityCheck>();
    return *Slot();
}

void DeviceIntegrityCheck::SetCurrent(std::shared_ptr<DeviceIntegrityCheck> check) {
    Slot() = std::move(check);
}

}  // namespace Korvane
