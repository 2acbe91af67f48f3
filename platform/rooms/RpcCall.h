#pragma once
// A remote call on a networked object: who called, on which view, what and with which arguments.
#include "platform/rooms/RoomValue.h"

#include <cstdint>
#include <string>
#include <variant>

namespace platform {

/// A method by name, or by a number agreed between the clients.
using RpcMethod = std::variant<std::string, int32_t>;

enum class RpcTarget {
    All = 0,     ///< everyone, the caller included (through the room)
    Others = 1,  ///< everyone but the caller
    MasterClient = 2,
    Player = 3,  ///< one actor
    /// Everyone: the caller runs it at once, without the room; the others through the room.
    AllLocalFirst = 4,
};

struct RpcCall {
    int sender = 0;
    int viewId = 0;
    RpcMethod method;
    RoomValue args;
};

}  // namespace platform
