#pragma once
// Frames of the Colyseus wire for the race room (rooms/PROTOCOL.md sections 3 to 6): requests
// become frame 17 with a msgpack body written by msgpack-cxx in the exact formats of their
// values; frames from the room become ServerMessage. Decoding throws MsgpackError on malformed
// input; a message type this client does not know gives nothing.
#include "platform/rooms/RoomMessages.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::rooms {

namespace frame {
constexpr uint8_t JOIN_ROOM = 10;
constexpr uint8_t ERROR = 11;
constexpr uint8_t LEAVE_ROOM = 12;
constexpr uint8_t ROOM_DATA = 13;
constexpr uint8_t ROOM_DATA_BYTES = 17;
}  // namespace frame

/// The whole frame of a request. A TimeRequest carries `stampMs` (the local send time).
std::vector<uint8_t> EncodeRequest(const ClientRequest& request, double stampMs = 0);
/// One msgpack map of the properties, values in their exact formats (for props64).
std::vector<uint8_t> EncodePropertyMap(const RoomProperties& properties);
/// One value in its exact format.
std::vector<uint8_t> EncodeValue(const RoomValue& value);

struct JoinRoomFrame {
    std::string reconnectionToken;
    std::string serializer;
};
/// Frame 10 from the room.
JoinRoomFrame DecodeJoinRoom(std::span<const uint8_t> frame);

struct ErrorFrame {
    int code = 0;
    std::string message;
};
/// Frame 11 from the room (schema encoding: little-endian numbers).
ErrorFrame DecodeErrorFrame(std::span<const uint8_t> frame);

/// Frame 17 (or 13) from the room. A TimeReply gets `receivedMs` and the stamp it carried as
/// its send time.
std::optional<ServerMessage> DecodeRoomData(std::span<const uint8_t> frame, double receivedMs);

}  // namespace platform::rooms
