#pragma once
// A component of a networked object that takes part in its state stream: the owner writes a
// frame at every serialisation tick, each replica reads the frames in order. A class derives from
// Component and from this; the object's NetworkView finds it.
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class NetworkStateObserver {
public:
    virtual ~NetworkStateObserver() = default;
    /// Owner side: appends this tick's frame to `out`; false sends nothing this tick.
    virtual bool WriteState(std::vector<uint8_t>& out) = 0;
    /// Replica side: one frame from the owner, as written. Bytes from another client: check them.
    virtual void ReadState(std::span<const uint8_t> bytes) = 0;
};

}  // namespace platform
