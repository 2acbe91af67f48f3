// What every endpoint shares: the envelope, the key check, and clear replies to bad input.
#include "tests/server/ServerFixture.h"

#include <httplib.h>

namespace KorvaneServer::Testing {
namespace {

// Sends misaddressed, unauthenticated, malformed and oversized requests to a running server and
// checks how each is turned down. The HTTP status tells of unknown routes and bodies that are too
// large, while the status field of the envelope tells what an endpoint decided: in these tests 1
// is success, 0 a refused request, 3 a missing or dead login key and 12 a rejected installation.
// The fixture supplies the server, the client and the players, and the last test restarts the
// server to give it other settings.
class ServerFrame : public ServerFixture {};

TEST_F(ServerFrame, UnknownEndpointsAndVerbsGet404WithTheEnvelope) {
    for (const char* path : {"/beforeauth/nothing", "/afterauth/nothing", "/dev/nothing"}) {
        const ApiClient::Reply reply = Api().Post(path, {});
        EXPECT_EQ(reply.http, 404) << path;
        EXPECT_EQ(reply.Status(), 0) << path;
    }
    // The body limit test posts to this same path; asked for with GET it must look as unknown as a
    // path that does not exist.
    EXPECT_EQ(Api().Get("/beforeauth/login").http, 404);
}

TEST_F(ServerFrame, AfterLoginCallsWithoutALiveKeyGetStatusThree) {
    const ApiClient::Player player = NewPlayer();
    // Each key fails in its own way: empty, too short, SQL text, the right length of 64 but
    // unknown, and 64 bytes that are not valid UTF-8, because 0xC3 needs a continuation byte and
    // 0x28 is none.
    const std::string keys[] = {"", "not-a-key", "'; DROP TABLE users; --", std::string(64, 'a'),
                                std::string("\xC3\x28") + std::string(62, 'a')};
    for (const std::string& key : keys) {
        EXPECT_EQ(Api().After("get_current_balance", key).Status(), 3) << key;
    }
    EXPECT_EQ(Api().Post("/afterauth/get_profile", {}).Status(), 3);
    // The same endpoint accepts a live key, so the refusals above come from the keys and not from
    // the call.
    EXPECT_EQ(Api().After("get_current_balance", player.authKey).Status(), 1);
}

TEST_F(ServerFrame, MissingOversizeAndMalformedFieldsGetStatusZero) {
    const ApiClient::Player player = NewPlayer();
    struct Case {
        const char* endpoint;
        ApiClient::Form form;
    };
    // These are proper HTTP requests with bad content: missing fields, text for a number, a number
    // beyond signed 64 bits, an unknown id, invalid UTF-8, values outside a fixed set. The refusal
    // therefore belongs in the envelope, with a message, and HTTP stays at 200.
    const Case cases[] = {
        {"request_race", {}},
        {"request_race", {{"betting_amount_id", "one"}}},
        {"request_race", {{"betting_amount_id", "99999999999999999999"}}},
        {"request_race", {{"betting_amount_id", "424242"}}},
        {"update_profile", {{"fullname", std::string(5000, 'x')}}},
        {"update_profile", {{"fullname", "\xC3\x28"}}},
        {"get_betting_amounts", {{"vehicle_type", "Boat"}}},
        {"end_race", {{"room_code", "KR1"}, {"winning_status", "maybe"}}},
        {"update_race_activity_json", {{"room_code", "KR1"}, {"activity_json", "{not json"}}},
        {"get_leaderboards", {{"filter", "YEARLY"}}},
        {"wallet_history", {{"page", "0"}}},
    };
    for (const Case& c : cases) {
        const ApiClient::Reply reply = Api().After(c.endpoint, player.authKey, c.form);
        EXPECT_EQ(reply.http, 200) << c.endpoint;
        EXPECT_EQ(reply.Status(), 0) << c.endpoint << " " << reply.body.dump();
        EXPECT_FALSE(reply.Message().empty()) << c.endpoint;
    }
    // Bound parameters: the text is a name like any other, the table is still there.
    EXPECT_EQ(
        Api()
            .After("update_profile", player.authKey, {{"fullname", "x'); DELETE FROM users; --"}})
            .Status(),
        1);
    EXPECT_EQ(Api().After("get_profile", player.authKey).Data().value("fullname", ""),
              "x'); DELETE FROM users; --");
}

TEST_F(ServerFrame, ABodyAboveTheLimitIsRefusedWithoutAStack) {
    httplib::SSLClient raw("127.0.0.1", Port());
    raw.enable_server_certificate_verification(false);
    const auto result = raw.Post("/beforeauth/login", std::string(512 * 1024, 'a'),
                                 "application/x-www-form-urlencoded");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413);
    // httplib puts the text of an exception that escapes a handler into this header, and a missing
    // header reads as empty.
    EXPECT_EQ(result->get_header_value("EXCEPTION_WHAT"), "");
}

TEST_F(ServerFrame, FormBodiesUpTo256KBAndLogLinesUpTo16KBAreTaken) {
    const ApiClient::Player player = NewPlayer();
    struct Case {
        std::size_t bytes;
        int http;
        int status;
    };
    // The sizes lie around two limits. 16384 bytes are stored and 16385 are refused by the
    // endpoint. 255 * 1024 - 200 = 260920 bytes leave room for the key and field names below
    // 262144, so the endpoint still answers; 257 * 1024 = 263168 bytes are cut off with 413.
    const Case cases[] = {{8 * 1024, 200, 1},
                          {16 * 1024, 200, 1},
                          {16 * 1024 + 1, 200, 0},  // the log line limit, with a message
                          {255 * 1024 - 200, 200, 0},
                          {257 * 1024, 413, 0}};
    for (const Case& c : cases) {
        const ApiClient::Reply reply =
            Api().After("add_log", player.authKey, {{"message", std::string(c.bytes, 'x')}});
        EXPECT_EQ(reply.http, c.http) << c.bytes;
        EXPECT_EQ(reply.Status(), c.status) << c.bytes << " " << reply.body.dump();
    }
    // Only the 8 KB and 16 KB lines were accepted, and a refused line must leave no row.
    EXPECT_EQ(QueryInt(DbPath(), "SELECT COUNT(*) FROM client_logs"), 2);
}

TEST_F(ServerFrame, ConfigurationChecksTheInstallation) {
    const std::string appKey = "9D920ADF72894BDC1FB300EB844FD";
    const std::string hashKey = "5A:3C:91:0E:7B:44:D2:18:6F:A0:C5:29:E3:B7:40:8D:11:F6:9C:2B";
    const ApiClient::Reply ok = Api().Before(
        "get_app_configuration_variables",
        {{"application_key", appKey}, {"hash_key", hashKey}, {"bundle_id", "in.korvane.racing"}});
    ASSERT_EQ(ok.Status(), 1);
    EXPECT_EQ(ok.Data().value("MIN_AMOUNT_FOR_WITHDRAWAL_MONEY_REQUEST", -1), 100);
    // The JSON type matters here: is_number_float is false for 5 and true for 5.0.
    EXPECT_TRUE(ok.Data().at("MAX_ALLOWED_PING_LATENCY").is_number_float());
    EXPECT_TRUE(ok.Data().at("WEB_SUPPORT_BASE_URL").is_string());
    EXPECT_EQ(ok.Data().value("bundle_id", ""), "in.korvane.racing");
    // Each pair spoils one value and keeps the other valid, so either fault alone must be enough
    // for a refusal.
    for (const auto& [application, hash] :
         {std::pair{std::string("WRONG"), hashKey}, std::pair{appKey, std::string("AA:BB")},
          std::pair{appKey, std::string()}}) {
        const ApiClient::Reply refused =
            Api().Before("get_app_configuration_variables",
                         {{"application_key", application}, {"hash_key", hash}});
        EXPECT_EQ(refused.Status(), 12);
        EXPECT_FALSE(refused.Message().empty());
    }
}

TEST_F(ServerFrame, ConfigFileValuesReachTheConfigurationTable) {
    // Settings are handed over at start, hence the restart before the request. A missing field
    // would read as 0 and fail against 45.
    Restart({{"appConfiguration", {{"MATCH_MAKING_TIME", 45}}}});
    const ApiClient::Reply reply =
        Api().Before("get_app_configuration_variables",
                     {{"application_key", "9D920ADF72894BDC1FB300EB844FD"},
                      {"hash_key", "5A:3C:91:0E:7B:44:D2:18:6F:A0:C5:29:E3:B7:40:8D:11:F6:9C:2B"}});
    EXPECT_EQ(reply.Data().value("MATCH_MAKING_TIME", 0), 45);
}

}  // namespace
}  // namespace KorvaneServer::Testing
