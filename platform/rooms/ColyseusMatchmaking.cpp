/*
 * Builds the HTTP request that asks for a seat and reads the answer. MatchmakePath and
 * MatchmakeBody turn one MatchRequest into the target and the JSON body; ReadReservation turns the
 * reply into a seat or a JoinFailed, and SeatTarget makes the socket's target from that seat.
 * Nothing here keeps state or touches the network, and a reply that is not JSON comes back as a
 * JoinFailed, not as an exception.
 */
#include "platform/rooms/ColyseusMatchmaking.h"

#include "platform/rooms/RoomCodec.h"
#include "platform/rooms/RoomProtocol.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace platform::rooms {
namespace {

using nlohmann::json;
using Method = MatchRequest::Method;

// Three bytes become four characters of six bits each; a short last group is padded with '='. The
// single byte 0x4D gives n = 0x4D0000, then the indices 19 and 16, and so "TQ==".
std::string Base64(const std::vector<uint8_t>& bytes) {
    static constexpr char ALPHABET[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t n = (uint32_t{bytes[i]} << 16) |
                           (i + 1 < bytes.size() ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t{bytes[i + 2]} : 0);
        out.push_back(ALPHABET[(n >> 18) & 63]);
        out.push_back(ALPHABET[(n >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? ALPHABET[(n >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? ALPHABET[n & 63] : '=');
    }
    return out;
}

/// A matching value as the JSON primitive the service compares (callers checked the type).
json Primitive(const RoomValue& value) {
    // The first accessor that yields a value decides. A value that none of them yields becomes
    // null.
    if (auto i = value.ToInteger()) return *i;
    if (auto f = value.AsFloat()) return static_cast<double>(*f);
    if (auto d = value.AsDouble()) return *d;
    if (auto b = value.AsBool()) return *b;
    if (const std::string* s = value.AsString()) return *s;
    return nullptr;
}

void AddRoomOptions(json& body, const RoomOptions& o, const std::optional<std::string>& name) {
    body["maxPlayers"] = o.maxPlayers;
    body["playerTtl"] = o.playerTtl;
    body["emptyRoomTtl"] = o.emptyRoomTtl;
    body["isVisible"] = o.isVisible;
    body["isOpen"] = o.isOpen;
    body["cleanupCacheOnLeave"] = o.cleanupCacheOnLeave;
    body["autoSyncScene"] = o.autoSyncScene;
    body["lobbyKeys"] = o.lobbyKeys;
    // JSON text cannot hold raw bytes, so the encoded property map travels as Base64.
    body["props64"] = Base64(EncodePropertyMap(o.customProperties));
    if (name) body["roomName"] = *name;
}

}  // namespace

std::string PercentEncode(const std::string& text) {
    std::string out;
    // Unsigned, so that a byte above 0x7F is not negative in the hex format: "a/é" in UTF-8
    // becomes "a%2F%C3%A9". The escaped slash also keeps a name within one path segment.
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain)
            out.push_back(static_cast<char>(c));
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string MatchmakePath(const MatchRequest& request) {
    // Only JoinByName and Rejoin put the name in the path; Create and JoinOrCreate send it in the
    // body.
    const std::string name = PercentEncode(request.roomName.value_or(""));
    switch (request.method) {
        case Method::JoinRandom:
            return "/matchmake/join/race";
        case Method::JoinOrCreate:
            return "/matchmake/joinOrCreate/race";
        case Method::Create:
            return "/matchmake/create/race";
        case Method::JoinByName:
            return "/matchmake/joinById/" + name;
        case Method::Rejoin:
            return "/matchmake/reconnect/" + name;
        case Method::Lobby:
            return "/matchmake/joinOrCreate/lobby";
    }
    return "/";
}

std::string MatchmakeBody(const MatchRequest& request) {
    json body = json::object();
    if (!request.ticket.empty() && request.method != Method::Lobby) body["ticket"] = request.ticket;
    // A rejoin sends only the token and, if there is one, the ticket; player and room data are
    // left out.
    if (request.method == Method::Rejoin) {
        body["reconnectionToken"] = request.reconnectionToken;
        return body.dump();
    }
    if (!request.appVersion.empty()) body["appVersion"] = request.appVersion;
    if (request.method == Method::Lobby) return body.dump();
    body["nickname"] = request.nickname;
    body["playerProps64"] = Base64(EncodePropertyMap(request.playerProps));
    if (request.method == Method::JoinRandom || request.method == Method::JoinOrCreate) {
        // The search names its keys: the service matches them against the rooms' lobby keys.
        json match = json::object();
        for (const auto& [key, value] : request.expected)
            match[key] = Primitive(value);
        body["match"] = std::move(match);
    }
    if (request.method == Method::Create || request.method == Method::JoinOrCreate)
        AddRoomOptions(body, request.options, request.roomName);
    // Comes after AddRoomOptions because it overwrites the same key: options for 8 players with
    // expectedMaxPlayers 4 send 4.
    if (request.expectedMaxPlayers) body["maxPlayers"] = *request.expectedMaxPlayers;
    return body.dump();
}

std::variant<SeatReservation, JoinFailed> ReadReservation(int httpStatus, const std::string& text) {
    const json reply = json::parse(text, nullptr, false);
    if (reply.is_discarded() || !reply.is_object())
        return JoinFailed{Channel::Room, matchmaking::UNHANDLED,
                          fmt::format("matchmaking answered HTTP {} without JSON", httpStatus)};
    // An error field decides, whatever the HTTP status. {"error": "full", "code": 7} gives code 7
    // and "full"; a code that is no integer becomes UNHANDLED, and an error that is no string is
    // given as its JSON text.
    if (reply.contains("error")) {
        const json code = reply.value("code", json());
        const json error = reply.value("error", json());
        return JoinFailed{Channel::Room,
                          code.is_number_integer() ? code.get<int>() : matchmaking::UNHANDLED,
                          error.is_string() ? error.get<std::string>() : error.dump()};
    }
    const json& room = reply.value("room", json::object());
    SeatReservation seat;
    // The object test comes first, since value() throws on any other type. These checks also guard
    // the reads below: operator[] on a const json must not be given a missing key.
    if (!room.is_object() || !room.value("roomId", json()).is_string() ||
        !room.value("processId", json()).is_string() ||
        !reply.value("sessionId", json()).is_string())
        return JoinFailed{Channel::Room, matchmaking::UNHANDLED, "malformed seat reservation"};
    seat.roomId = room["roomId"].get<std::string>();
    seat.processId = room["processId"].get<std::string>();
    seat.sessionId = reply["sessionId"].get<std::string>();
    if (room.contains("publicAddress") && room["publicAddress"].is_string())
        seat.publicAddress = room["publicAddress"].get<std::string>();
    return seat;
}

// The ids p1, r9 and s3 give "/p1/r9?sessionId=s3"; an empty token adds no parameter.
std::string SeatTarget(const SeatReservation& seat, const std::string& reconnectionToken) {
    std::string target = fmt::format("/{}/{}?sessionId={}", PercentEncode(seat.processId),
                                     PercentEncode(seat.roomId), PercentEncode(seat.sessionId));
    if (!reconnectionToken.empty())
        target += "&reconnectionToken=" + PercentEncode(reconnectionToken);
    return target;
}

}  // namespace platform::rooms
