/*
 * Gives each connection state and disconnect cause its enumerator's name as text. The views point
 * at string literals, so they stay valid for the whole run and callers may keep them.
 */
#include "platform/rooms/ClientState.h"

namespace platform {

std::string_view ToString(ClientState state) {
    // There is no default case, so compilers that check enum switches can warn when a new state
    // has no name here.
    switch (state) {
        case ClientState::Disconnected:
            return "Disconnected";
        case ClientState::ConnectingToMaster:
            return "ConnectingToMaster";
        case ClientState::ConnectedToMaster:
            return "ConnectedToMaster";
        case ClientState::JoiningLobby:
            return "JoiningLobby";
        case ClientState::JoinedLobby:
            return "JoinedLobby";
        case ClientState::Joining:
            return "Joining";
        case ClientState::Joined:
            return "Joined";
        case ClientState::Leaving:
            return "Leaving";
        case ClientState::Disconnecting:
            return "Disconnecting";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

std::string_view ToString(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::None:
            return "None";
        case DisconnectCause::DisconnectByClientLogic:
            return "DisconnectByClientLogic";
        case DisconnectCause::ExceptionOnConnect:
            return "ExceptionOnConnect";
        case DisconnectCause::Exception:
            return "Exception";
        case DisconnectCause::ClientTimeout:
            return "ClientTimeout";
        case DisconnectCause::DisconnectByServerLogic:
            return "DisconnectByServerLogic";
    }
    return "?";
}

}  // namespace platform
