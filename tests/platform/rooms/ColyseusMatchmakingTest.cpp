// The HTTP half of joining: paths, bodies and the reading of the service's replies.
#include "platform/rooms/ColyseusMatchmaking.h"
#include "platform/rooms/RoomProtocol.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace platform::rooms {
namespace {

using nlohmann::json;
using Method = MatchRequest::Method;

// Fills the fields shared by the tests. The property is a uint8_t on purpose, as its exact type is
// part of what the encoded body must keep.
MatchRequest Request(Method method) {
    MatchRequest r;
    r.method = method;
    r.appVersion = "1.0";
    r.nickname = "Ann";
    r.playerProps = {{"ct", uint8_t{2}}};
    return r;
}

TEST(ColyseusMatchmaking, EachWayOfJoiningHasItsPath) {
    MatchRequest byName = Request(Method::JoinByName);
    byName.roomName = "../../health?x=1";
    // Slashes, the question mark and the equals sign are escaped while dots stay, so the name can
    // neither climb to another path nor start a query.
    EXPECT_EQ(MatchmakePath(byName), "/matchmake/joinById/..%2F..%2Fhealth%3Fx%3D1")
        << "a typed room name stays one path segment";
    MatchRequest rejoin = Request(Method::Rejoin);
    rejoin.roomName = "r1";
    // The path carries the room's name; the token that proves the old seat travels in the body.
    EXPECT_EQ(MatchmakePath(rejoin), "/matchmake/reconnect/r1");
    EXPECT_EQ(MatchmakePath(Request(Method::JoinRandom)), "/matchmake/join/race");
    EXPECT_EQ(MatchmakePath(Request(Method::JoinOrCreate)), "/matchmake/joinOrCreate/race");
    EXPECT_EQ(MatchmakePath(Request(Method::Create)), "/matchmake/create/race");
    // The lobby is joined like a room of its own type and is created when it does not exist yet.
    EXPECT_EQ(MatchmakePath(Request(Method::Lobby)), "/matchmake/joinOrCreate/lobby");
}

TEST(ColyseusMatchmaking, ARandomJoinNamesItsKeysWithTheirValuesAsJsonPrimitives) {
    MatchRequest r = Request(Method::JoinRandom);
    // One value of each kind: byte, float, string and bool. 100.5 has an exact binary form, so the
    // float compares equal to the double in the expected JSON.
    r.expected = {{"mode", uint8_t{0}}, {"fee", 100.5f}, {"build", "STAGING"}, {"open", true}};
    r.expectedMaxPlayers = 2;
    const json body = json::parse(MatchmakeBody(r));
    EXPECT_EQ(body["match"],
              json({{"mode", 0}, {"fee", 100.5}, {"build", "STAGING"}, {"open", true}}));
    // A key at the top level could be mistaken for one of the request's own fields, such as
    // maxPlayers.
    EXPECT_FALSE(body.contains("mode")) << "the keys travel only inside the search";
    EXPECT_EQ(body["maxPlayers"], 2);
    EXPECT_EQ(body["appVersion"], "1.0");
    EXPECT_EQ(body["nickname"], "Ann");
    EXPECT_EQ(body["playerProps64"], "gaJjdMwC") << "{ct: byte 2} exactly typed";
    EXPECT_FALSE(body.contains("props64")) << "a random join creates nothing";
}

TEST(ColyseusMatchmaking, ACreateSendsTheRoomOptions) {
    MatchRequest r = Request(Method::Create);
    r.options.maxPlayers = 2;
    r.options.playerTtl = 120000;
    r.options.isVisible = false;
    r.options.lobbyKeys = {"rm"};
    r.options.customProperties = {{"ra", 100.0f}};
    // For a create the name goes into the body, whereas a join by name puts it into the path.
    r.roomName = "race-1";
    const json body = json::parse(MatchmakeBody(r));
    EXPECT_EQ(body["maxPlayers"], 2);
    EXPECT_EQ(body["playerTtl"], 120000);
    // Not set above, like isOpen and cleanupCacheOnLeave below: defaults are written out instead
    // of being left for the service to fill in.
    EXPECT_EQ(body["emptyRoomTtl"], 0);
    EXPECT_EQ(body["isVisible"], false);
    EXPECT_EQ(body["isOpen"], true);
    EXPECT_EQ(body["cleanupCacheOnLeave"], true);
    EXPECT_EQ(body["lobbyKeys"], json::array({"rm"}));
    EXPECT_EQ(body["roomName"], "race-1");
    EXPECT_EQ(body["props64"], "gaJyYcpCyAAA") << "{ra: float 100}";
}

TEST(ColyseusMatchmaking, ARejoinWithoutATicketSendsOnlyTheToken) {
    MatchRequest r = Request(Method::Rejoin);
    r.reconnectionToken = "tok";
    // The whole object is compared, so the version, nickname and properties that Request filled in
    // must all be absent.
    EXPECT_EQ(json::parse(MatchmakeBody(r)), (json{{"reconnectionToken", "tok"}}));
}

TEST(ColyseusMatchmaking, EveryRoomRequestButTheLobbyCarriesTheTicketAsGiven) {
    // The quotation mark inside makes the body's JSON escaping matter: the ticket must come back
    // unchanged after parsing.
    const std::string ticket = "v1.42.KRAB.2.1700000000.ab\"cd";
    for (Method method :
         {Method::JoinRandom, Method::JoinOrCreate, Method::Create, Method::JoinByName}) {
        MatchRequest r = Request(method);
        r.ticket = ticket;
        EXPECT_EQ(json::parse(MatchmakeBody(r))["ticket"], ticket) << static_cast<int>(method);
    }
    MatchRequest rejoin = Request(Method::Rejoin);
    rejoin.reconnectionToken = "tok";
    rejoin.ticket = ticket;
    // Again an exact comparison: a ticket adds one field to a rejoin and brings none of the others
    // along.
    EXPECT_EQ(json::parse(MatchmakeBody(rejoin)),
              (json{{"reconnectionToken", "tok"}, {"ticket", ticket}}));
    MatchRequest lobby = Request(Method::Lobby);
    lobby.ticket = ticket;
    // The ticket was set on this request, so its absence is the lobby's rule and not an empty
    // field.
    EXPECT_FALSE(json::parse(MatchmakeBody(lobby)).contains("ticket"));
    EXPECT_FALSE(json::parse(MatchmakeBody(Request(Method::Create))).contains("ticket"))
        << "no ticket, no option";
}

TEST(ColyseusMatchmaking, RepliesAreSeatsOrRefusals) {
    auto seat = ReadReservation(
        200,
        R"({"room":{"roomId":"r1","processId":"p1","name":"race","publicAddress":"10.0.0.2:2568"},"sessionId":"s1"})");
    ASSERT_TRUE(std::holds_alternative<SeatReservation>(seat));
    const auto& s = std::get<SeatReservation>(seat);
    EXPECT_EQ(s.roomId, "r1");
    EXPECT_EQ(s.publicAddress, "10.0.0.2:2568");
    // The path is the process id and then the room id. An empty token leaves its parameter out
    // altogether.
    EXPECT_EQ(SeatTarget(s, ""), "/p1/r1?sessionId=s1");
    // The space is escaped as %20, so a token cannot break the request target.
    EXPECT_EQ(SeatTarget(s, "a b"), "/p1/r1?sessionId=s1&reconnectionToken=a%20b");

    // In order: a refusal with its code, an error without one, a reply that is not JSON, and a
    // seat lacking its process id and address. Without a usable code the result is UNHANDLED.
    const std::pair<const char*, int> refusals[] = {
        {R"({"code":4211,"error":"no rooms found"})", matchmaking::NO_MATCH},
        {R"({"error":"unreadable"})", matchmaking::UNHANDLED},
        {"<html>bad gateway</html>", matchmaking::UNHANDLED},
        {R"({"room":{"roomId":"r1"},"sessionId":"s1"})", matchmaking::UNHANDLED},
    };
    for (const auto& [body, code] : refusals) {
        // The status is 200 each time, so the body alone decides between a seat and a refusal.
        auto result = ReadReservation(200, body);
        ASSERT_TRUE(std::holds_alternative<JoinFailed>(result)) << body;
        EXPECT_EQ(std::get<JoinFailed>(result).code, code) << body;
        // Even an unreadable reply shows that something answered, so it is not reported as
        // unreachable.
        EXPECT_FALSE(std::get<JoinFailed>(result).unreachable) << body;
    }
}

}  // namespace
}  // namespace platform::rooms
