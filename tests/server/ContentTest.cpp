// Information pages from the settings, and client logs stored with secrets blanked.
#include "tests/server/ServerFixture.h"

namespace KorvaneServer::Testing {
namespace {

// Reads the content endpoints through the API client and compares the replies with the settings
// and the stored data. The first test fetches pages, then restarts the server with an override and
// fetches again. The second sends log text that carries a live key and a one-time code, then goes
// round the API to the database file to see what was kept.
class ServerContent : public ServerFixture {};

TEST_F(ServerContent, PagesComeFromTheSettings) {
    const ApiClient::Reply faqs = Api().Before("get_faqs", {{"page", "2"}});
    ASSERT_EQ(faqs.Status(), 1);
    EXPECT_EQ(faqs.Data().value("page", 0), 2);
    EXPECT_EQ(faqs.Data().value("is_have_more_records", ""), "N");
    EXPECT_FALSE(faqs.Data().at("records").empty());
    for (const char* code :
         {"TERMS_AND_CONDITION", "GAME_RULES", "UPI_INSTRUCTIONS", "BANK_TRANSFER_INSTRUCTIONS"}) {
        const ApiClient::Reply page = Api().Before("get_cms_page", {{"page_code", code}});
        EXPECT_EQ(page.Status(), 1) << code;
        EXPECT_EQ(page.Data().value("page_code", ""), code);
        EXPECT_FALSE(page.Data().value("page_content", "").empty()) << code;
    }
    EXPECT_EQ(Api().Before("get_cms_page", {{"page_code", "PRIVACY"}}).Status(), 0);
    const ApiClient::Reply support = Api().Get("/beforeauth/get_support_details");
    EXPECT_EQ(support.Status(), 1);
    EXPECT_FALSE(support.Data().value("email", "").empty());

    // The overridden address must come back after the restart, which shows that the reply follows
    // the settings and is not built in.
    Restart({{"content", {{"support", {{"email", "help@example.in"}, {"phone", "100"}}}}}});
    EXPECT_EQ(Api().Get("/beforeauth/get_support_details").Data().value("email", ""),
              "help@example.in");
}

TEST_F(ServerContent, LogsAreStoredRedactedAndNeverEchoed) {
    const ApiClient::Player player = NewPlayer();
    const ApiClient::Reply log = Api().After(
        "add_log", player.authKey,
        {{"message", "REQUEST RACE: auth_key=" + player.authKey + "&betting_amount_id=2"}});
    ASSERT_EQ(log.Status(), 1);
    EXPECT_EQ(log.body.dump().find(player.authKey), std::string::npos);
    ASSERT_EQ(Api()
                  .After("update_race_activity_json", player.authKey,
                         {{"room_code", "KR1"},
                          {"activity_json",
                           R"({"activity":"Join Race","message":"otp 1","otp":"123456"})"}})
                  .Status(),
              1);
    // Joins the stored bodies into one string, so one search covers both calls. The two searches
    // that must succeed matter as much as the two that must fail: with no rows the text would be
    // empty, and the secrets would be absent for the wrong reason.
    const std::string stored =
        QueryText(DbPath(), "SELECT group_concat(body, '|') FROM client_logs");
    EXPECT_EQ(stored.find(player.authKey), std::string::npos);
    EXPECT_EQ(stored.find("123456"), std::string::npos);
    EXPECT_NE(stored.find("betting_amount_id=2"), std::string::npos);
    EXPECT_NE(stored.find("Join Race"), std::string::npos);
}

}  // namespace
}  // namespace KorvaneServer::Testing
