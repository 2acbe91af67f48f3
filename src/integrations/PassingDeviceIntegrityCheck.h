#pragma once
// The check of a build without an attestation service: it completes at once and passes.
#include "integrations/DeviceIntegrityCheck.h"

namespace Korvane {

class PassingDeviceIntegrityCheck : public DeviceIntegrityCheck {
public:
    void Start() override { complete = true; }
    bool IsComplete() const override { return complete; }
    bool HasPassed() const override { return complete; }

private:
    bool complete = false;
};

}  // namespace Korvane
