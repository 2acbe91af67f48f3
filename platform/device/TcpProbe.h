#pragma once
// One reachability probe: a TCP connect to a server, non-blocking, bounded by a time-out and
// abandoned at once when a cancel descriptor becomes readable. Blocks the calling thread, so
// the connectivity service runs it on its own thread. Name resolution uses the system resolver
// and is bounded by the resolver's own time-outs, not by ours.
#include "platform/device/ServerEndpoint.h"

#include <chrono>

namespace platform {

class TcpProbe {
public:
    enum class Result { Reachable, Unreachable, Cancelled };

    /// Tries each address of `endpoint` until one accepts or the time-out is spent.
    /// `cancelFd` (-1 for none) ends the probe as Cancelled when it is readable.
    static Result Probe(const ServerEndpoint& endpoint, std::chrono::milliseconds timeout,
                        int cancelFd = -1);
};

}  // namespace platform
