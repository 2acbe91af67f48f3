#pragma once
// What a room client needs from a transport to the room service: reach the service, open the
// lobby or a race room (matchmaking and the room's connection), send requests, close. Every
// call is made on the main thread and returns at once; what follows comes back as events that
// Poll() hands over on the main thread, in the order they happened.
#include "platform/rooms/RoomMessages.h"
#include "platform/rooms/RoomOptions.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {
class Engine;
}

namespace platform::rooms {

enum class Channel { Lobby, Room };

struct MatchRequest {
    enum class Method { JoinRandom, JoinOrCreate, Create, JoinByName, Rejoin, Lobby };
    Method method = Method::JoinRandom;
    std::string appVersion;
    std::string nickname;
    RoomProperties playerProps;
    RoomProperties expected;                ///< matching values (JoinRandom, JoinOrCreate)
    std::optional<int> expectedMaxPlayers;  ///< empty = any
    RoomOptions options;                    ///< Create, JoinOrCreate
    std::optional<std::string> roomName;    ///< JoinByName, Rejoin; a chosen name for Create
    std::string reconnectionToken;          ///< Rejoin
    std::string ticket;                     ///< the join credential, opaque; every method but Lobby
};

/// The service answered; the client may use it.
struct Connected {};
struct ConnectFailed {
    std::string why;
};
/// A lobby or room connection was refused: the service's code and message. `unreachable`
/// means the service could not be reached at all (code 0).
struct JoinFailed {
    Channel channel = Channel::Room;
    int code = 0;
    std::string message;
    bool unreachable = false;
};
/// The room gave this client its seat; the token rejoins it after a drop.
struct Seated {
    Channel channel = Channel::Room;
    std::string roomId;
    std::string reconnectionToken;
};
struct Inbound {
    Channel channel = Channel::Room;
    ServerMessage message;
};
/// An open connection ended: the close code (1006 when it broke without one).
struct Closed {
    Channel channel = Channel::Room;
    int code = 0;
    bool timedOut = false;
};

using BackendEvent = std::variant<Connected, ConnectFailed, JoinFailed, Seated, Inbound, Closed>;

enum class CloseMode {
    Consented,  ///< a leave for good
    Inactive,   ///< a close without consent: the player keeps his seat for the player TTL
    Abort,      ///< the connection is cut without a close handshake, as a lost network would
};

class RoomBackend {
public:
    virtual ~RoomBackend() = default;

    /// Called once by the room client that owns this backend.
    virtual void Attach(Engine& engine) = 0;
    virtual void Connect() = 0;
    /// Opens the channel: the lobby (MatchRequest::Method::Lobby) or a race room. A second join
    /// on an open channel replaces it.
    virtual void Join(Channel channel, MatchRequest request) = 0;
    virtual void Send(Channel channel, ClientRequest request) = 0;
    /// Ends the channel; a Closed event follows (unless the channel was not open).
    virtual void Close(Channel channel, CloseMode mode) = 0;
    /// Closes every channel (the room without consent) and forgets them: no event follows.
    virtual void Disconnect() = 0;
    /// Asks for the players online without a channel; an Inbound Online on the lobby channel
    /// follows when the service answers.
    virtual void QueryOnline() = 0;
    virtual void Poll(std::vector<BackendEvent>& out) = 0;
    /// The local clock the time replies are stamped with, ms.
    virtual double LocalMillis() const = 0;
};

}  // namespace platform::rooms
