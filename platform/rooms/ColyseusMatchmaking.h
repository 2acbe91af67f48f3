#pragma once
// The HTTP half of joining a room on the service (rooms/PROTOCOL.md section 2): the request path
// and JSON body for each way of joining, and the reading of the reply, which is HTTP 200 even
// when the service refuses (then it carries `error` and `code`).
#include "platform/rooms/RoomBackend.h"

#include <optional>
#include <string>
#include <variant>

namespace platform::rooms {

struct SeatReservation {
    std::string roomId;
    std::string processId;
    std::string sessionId;
    std::optional<std::string> publicAddress;  ///< "host:port" of the process hosting the room
};

/// The path after the host, e.g. /matchmake/joinById/abc; names are percent-encoded.
std::string MatchmakePath(const MatchRequest& request);
std::string MatchmakeBody(const MatchRequest& request);
/// The reservation, or the service's refusal (a JoinFailed that is not `unreachable`).
std::variant<SeatReservation, JoinFailed> ReadReservation(int httpStatus, const std::string& body);
/// The WebSocket target (path and query) that claims the seat.
std::string SeatTarget(const SeatReservation& seat, const std::string& reconnectionToken);
std::string PercentEncode(const std::string& text);

}  // namespace platform::rooms
