#pragma once
// The room client's connection state and the causes of a disconnection.
#include <string_view>

namespace platform {

enum class ClientState {
    Disconnected,
    ConnectingToMaster,  ///< checking that the service answers
    ConnectedToMaster,   ///< the service answers; no lobby, no room
    JoiningLobby,
    JoinedLobby,
    Joining,  ///< matchmaking and the room's socket; the lobby stays until the room is joined
    Joined,
    Leaving,
    Disconnecting,
};

enum class DisconnectCause {
    None,
    DisconnectByClientLogic,  ///< Disconnect() was called
    ExceptionOnConnect,       ///< the service could not be reached
    Exception,                ///< the connection broke (reset, closed without a close handshake)
    ClientTimeout,            ///< the service stopped answering (pings or a request timed out)
    DisconnectByServerLogic,  ///< the service closed the connection (room closed, shutdown)
};

std::string_view ToString(ClientState state);
std::string_view ToString(DisconnectCause cause);

}  // namespace platform
