/*
 * Gives each kind of client request the message type it is sent under, by visiting the variant
 * with one lambda per alternative.
 */
#include "platform/rooms/RoomMessages.h"

#include "platform/engine/Overloaded.h"
#include "platform/rooms/RoomProtocol.h"

#include <algorithm>

namespace platform::rooms {

// EncodeRequest writes the result as the second byte of the frame, ahead of the body.
MessageType TypeOf(const ClientRequest& request) {
    // There is no catch-all lambda, so a new alternative in ClientRequest does not compile until
    // it has a line here. SendState maps to State, the same type DecodeRoomData tests for on
    // frames coming in.
    return std::visit(Overloaded{
                          [](const SetRoomProps&) { return MessageType::SetRoomProps; },
                          [](const SetPlayerProps&) { return MessageType::SetPlayerProps; },
                          [](const SetNickname&) { return MessageType::SetNickname; },
                          [](const SetMaster&) { return MessageType::SetMaster; },
                          [](const RaiseEvent&) { return MessageType::RaiseEvent; },
                          [](const RemoveCachedEvents&) { return MessageType::RemoveCachedEvents; },
                          [](const RpcRequest&) { return MessageType::Rpc; },
                          [](const Instantiate&) { return MessageType::Instantiate; },
                          [](const Destroy&) { return MessageType::Destroy; },
                          [](const LoadScene&) { return MessageType::LoadScene; },
                          [](const TimeRequest&) { return MessageType::TimeRequest; },
                          [](const OnlineRequest&) { return MessageType::OnlineRequest; },
                          [](const SendState&) { return MessageType::State; },
                      },
                      request);
}

}  // namespace platform::rooms
