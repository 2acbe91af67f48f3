// Sign-up, OTP, login key, profile and e-mail verification against an in-process server.
#include "tests/server/ServerFixture.h"

namespace KorvaneServer::Testing {
namespace {

// Exercises the account endpoints through the fixture's client, using Before for calls without a
// login key and After for calls that carry one. A sign-up or login puts a one-time code in the
// outbox; verify_otp trades it for the auth_key that the later calls need. The code can only be
// read after the call that sends it. Outcomes are told apart by status: 1 for success, 0 for a
// refusal, 3 for a key that is not accepted, 11 for an app that is too old.
class ServerAccounts : public ServerFixture {
protected:
    ApiClient::Reply SignUp(const std::string& phone, const std::string& playerName,
                            const std::string& referral = "") {
        return Api().Before("signup", {{"fullname", "Asha Rao"},
                                       {"player_name", playerName},
                                       {"email", "asha@example.com"},
                                       {"phone", phone},
                                       {"referral_code", referral}});
    }
};

TEST_F(ServerAccounts, FullAccountRoad) {
    ASSERT_EQ(SignUp("9876543210", "asha").Status(), 1);
    const std::string otp = Api().OutboxCode("9876543210");
    ASSERT_EQ(otp.size(), 6u);
    // The device name is sent here and not again, so the auto_login reply further down must take
    // Pixel from what was stored.
    const ApiClient::Reply verified = Api().Before("verify_otp", {{"phone", "9876543210"},
                                                                  {"otp", otp},
                                                                  {"device_name", "Pixel"},
                                                                  {"system_memory", "3965"},
                                                                  {"app_version", "0.1.0"}});
    ASSERT_EQ(verified.Status(), 1) << verified.body.dump();
    const std::string key = verified.Data().value("auth_key", "");
    EXPECT_EQ(key.size(), 64u);
    // The JSON type matters, not just the number: the balance must be an integer in this reply but
    // a float in the auto_login reply below.
    EXPECT_TRUE(verified.Data().at("wallet_balance").is_number_integer());
    EXPECT_EQ(verified.Data().value("email_verification_status", ""), "N");
    EXPECT_TRUE(QueryText(DbPath(), "SELECT key_hash FROM sessions") != key);

    const ApiClient::Reply login = Api().After("auto_login", key, {{"app_version", "0.1.0"}});
    ASSERT_EQ(login.Status(), 1);
    EXPECT_EQ(login.Data().value("device_name", ""), "Pixel");
    EXPECT_TRUE(login.Data().at("wallet_balance").is_number_float());
    EXPECT_TRUE(login.Data().at("races").at("total").is_number_float());

    const ApiClient::Reply updated = Api().After("update_profile", key, {{"fullname", "Asha R"}});
    ASSERT_EQ(updated.Status(), 1);
    EXPECT_TRUE(updated.Data().at("system_memory").is_number_integer());
    EXPECT_EQ(Api().After("get_profile", key).Data().value("fullname", ""), "Asha R");

    ASSERT_EQ(
        Api().After("send_email_verificatio_code", key, {{"email", "asha@example.com"}}).Status(),
        1);
    const std::string emailCode = Api().OutboxCode("asha@example.com");
    // Picks a code sure to be wrong: if the real one happens to be 000000, 000001 is sent instead.
    const std::string wrongCode = emailCode == "000000" ? "000001" : "000000";
    // The wrong code goes first, to show that one failed try leaves the real code usable.
    EXPECT_EQ(Api()
                  .After("verify_email", key, {{"email", "asha@example.com"}, {"otp", wrongCode}})
                  .Status(),
              0);
    ASSERT_EQ(Api()
                  .After("verify_email", key, {{"email", "asha@example.com"}, {"otp", emailCode}})
                  .Status(),
              1);
    EXPECT_EQ(Api().After("auto_login", key).Data().value("email_verification_status", ""), "Y");

    ASSERT_EQ(Api().After("logout", key).Status(), 1);
    EXPECT_EQ(Api().After("auto_login", key).Status(), 3);

    // Login again with the known phone: a new key, the old one stays dead.
    ASSERT_EQ(Api().Before("login", {{"phone", "9876543210"}}).Status(), 1);
    const ApiClient::Reply again = Api().Before(
        "verify_otp", {{"phone", "9876543210"}, {"otp", Api().OutboxCode("9876543210")}});
    ASSERT_EQ(again.Status(), 1);
    // A missing auth_key would read as an empty string and also differ from the old key; the
    // get_profile call that follows proves the new key works.
    EXPECT_NE(again.Data().value("auth_key", ""), key);
    EXPECT_EQ(Api().After("get_profile", again.Data().value("auth_key", "")).Status(), 1);
}

TEST_F(ServerAccounts, SignUpRulesGiveMessages) {
    ASSERT_EQ(SignUp("9876543210", "asha").Status(), 1);
    // Verifying completes the first account, so that the first refused row meets a phone already
    // in use.
    Api().Before("verify_otp", {{"phone", "9876543210"}, {"otp", Api().OutboxCode("9876543210")}});
    struct Case {
        const char* phone;
        const char* name;
        const char* referral;
    };
    // Each row breaks one rule and is otherwise acceptable, so a refusal points to that rule; the
    // last row fails on its unknown referral code.
    const Case refused[] = {{"9876543210", "other", ""},       // phone taken
                            {"9876500000", "Fast Rider", ""},  // space in the name
                            {"98765", "short", ""},            // not a mobile number
                            {"9876500001", "ref", "NOPE1234"}};
    for (const Case& c : refused) {
        const ApiClient::Reply reply = SignUp(c.phone, c.name, c.referral);
        EXPECT_EQ(reply.Status(), 0) << c.phone;
        EXPECT_FALSE(reply.Message().empty());
    }
    EXPECT_EQ(Api().Before("login", {{"phone", "9123456789"}}).Status(), 0);
}

TEST_F(ServerAccounts, WrongCodesAreCountedAndTheCodeDiesAfterFive) {
    ASSERT_EQ(SignUp("9876543210", "asha").Status(), 1);
    const std::string otp = Api().OutboxCode("9876543210");
    const std::string wrong = otp == "111111" ? "222222" : "111111";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Api().Before("verify_otp", {{"phone", "9876543210"}, {"otp", wrong}}).Status(),
                  0);
    }
    // The sixth try carries the right code. The five failures have used it up, so it is refused
    // too, and the message must say why.
    const ApiClient::Reply late =
        Api().Before("verify_otp", {{"phone", "9876543210"}, {"otp", otp}});
    EXPECT_EQ(late.Status(), 0);
    EXPECT_NE(late.Message().find("Too many"), std::string::npos);
}

TEST_F(ServerAccounts, CodesExpireAfterFiveMinutesAndResendWaitsThirtySeconds) {
    ASSERT_EQ(SignUp("9876543210", "asha").Status(), 1);
    const std::string first = Api().OutboxCode("9876543210");
    const ApiClient::Reply tooSoon = Api().Before("resend_otp", {{"phone", "9876543210"}});
    EXPECT_EQ(tooSoon.Status(), 0);
    EXPECT_NE(tooSoon.Message().find("wait"), std::string::npos);
    // Moves on by the waiting time and no more, so the resend must be allowed as soon as the wait
    // is over.
    Advance(30);
    ASSERT_EQ(Api().Before("resend_otp", {{"phone", "9876543210"}}).Status(), 1);
    const std::string second = Api().OutboxCode("9876543210");
    // The two codes can be equal by chance; the first would then still be valid, and trying it
    // here would succeed and use it up.
    if (first != second) {
        EXPECT_EQ(Api().Before("verify_otp", {{"phone", "9876543210"}, {"otp", first}}).Status(),
                  0);
    }
    // The second code is now 300 seconds old and must be refused at that age. The one wrong try
    // above stays below the limit of five, so the message is about expiry and not about too many
    // tries.
    Advance(300);
    const ApiClient::Reply expired =
        Api().Before("verify_otp", {{"phone", "9876543210"}, {"otp", second}});
    EXPECT_EQ(expired.Status(), 0);
    EXPECT_NE(expired.Message().find("expired"), std::string::npos);
}

TEST_F(ServerAccounts, OldAppVersionGetsStatusEleven) {
    const ApiClient::Player player = NewPlayer();
    // The player is created before the restart and the same key is used after it, so sessions have
    // to outlive the server process's restart.
    Restart({{"minimumAppVersion", "0.2.0"}});
    // 0.1.9 is below 0.2.0 because the middle number decides before the last one; an app at
    // exactly the minimum passes.
    EXPECT_EQ(Api().After("auto_login", player.authKey, {{"app_version", "0.1.9"}}).Status(), 11);
    EXPECT_EQ(Api().After("auto_login", player.authKey, {{"app_version", "0.2.0"}}).Status(), 1);
    std::string forged = player.authKey;
    forged[0] = forged[0] == '0' ? '1' : '0';
    // The version is new enough here, so the altered key alone causes the 3.
    EXPECT_EQ(Api().After("auto_login", forged, {{"app_version", "0.2.0"}}).Status(), 3);
}

TEST_F(ServerAccounts, AFullNameIsLimitedInCharactersNotBytes) {
    std::string name;
    // Sixty letters of three bytes make 180 bytes, yet the name is within the limit of 60
    // characters.
    for (int i = 0; i < 60; ++i)
        name += "\xE0\xA4\x95";  // a Devanagari letter, three bytes
    auto signUp = [&](const std::string& fullname) {
        return Api().Before("signup", {{"fullname", fullname},
                                       {"player_name", "kavya"},
                                       {"email", "kavya@example.com"},
                                       {"phone", "9876543210"}});
    };
    // The 61-character name is tried first, while this phone has no accepted sign-up that could
    // cause the refusal instead.
    EXPECT_EQ(signUp(name + "\xE0\xA4\x95").Status(), 0);
    ASSERT_EQ(signUp(name).Status(), 1);
    const ApiClient::Reply verified = Api().Before(
        "verify_otp", {{"phone", "9876543210"}, {"otp", Api().OutboxCode("9876543210")}});
    EXPECT_EQ(verified.Data().value("fullname", ""), name);
    const std::string key = verified.Data().value("auth_key", "");
    EXPECT_EQ(Api().After("update_profile", key, {{"fullname", name}}).Status(), 1);
    // The extra letter adds a single byte but is the 61st character, so the name is refused.
    EXPECT_EQ(Api().After("update_profile", key, {{"fullname", name + "a"}}).Status(), 0);
}

TEST_F(ServerAccounts, AFullNameHasNoControlOrInvisibleCharactersAndIsNotOnlySpaces) {
    // The explicit length 5 keeps the NUL and the letters after it; without it the string would
    // end as the ordinary name "As". A hex escape takes in every hex digit that follows, so in
    // these rows the h after the escape is needed to end it.
    const std::string refused[] = {
        std::string("As\0ha", 5),  // NUL
        "As\tha",                  // C0 control
        "As\x7Fha",                // DEL
        "As\xC2\x85ha",            // C1 control U+0085
        "As\xE2\x80\xAEha",        // right-to-left override U+202E
        "As\xE2\x80\xAAha",        // left-to-right embedding U+202A
        "As\xE2\x81\xA6ha",        // left-to-right isolate U+2066
        "As\xE2\x81\xA9ha",        // pop directional isolate U+2069
        "As\xE2\x80\x8Bha",        // zero-width space U+200B
        "As\xEF\xBB\xBFha",        // zero-width no-break space U+FEFF
        "   ",                     // only spaces
        "\xC2\xA0 \xE3\x80\x80",   // only no-break and ideographic spaces
    };
    // These mark where the rule stops: a space between words, letters outside ASCII, an
    // apostrophe, a hyphen and a full stop all pass.
    const std::string accepted[] = {"Asha Rao",
                                    "\xE0\xA4\x95\xE0\xA4\xB5\xE0\xA5\x8D\xE2\x80\x8D"
                                    "\xE0\xA4\xAF\xE0\xA4\xBE",
                                    "O'Brien-Smith Jr."};
    const ApiClient::Player player = NewPlayer();
    for (const std::string& name : refused) {
        const ApiClient::Reply signUp = Api().Before("signup", {{"fullname", name},
                                                                {"player_name", "kavya"},
                                                                {"email", "kavya@example.com"},
                                                                {"phone", "9876543210"}});
        EXPECT_EQ(signUp.Status(), 0) << name;
        EXPECT_FALSE(signUp.Message().empty()) << name;
        EXPECT_EQ(Api().After("update_profile", player.authKey, {{"fullname", name}}).Status(), 0)
            << name;
    }
    // A refusal must leave nothing behind: after all the refused sign-ups the phone still has no
    // user row.
    EXPECT_EQ(QueryInt(DbPath(), "SELECT COUNT(*) FROM users WHERE phone = '9876543210'"), 0);
    for (const std::string& name : accepted) {
        EXPECT_EQ(Api().After("update_profile", player.authKey, {{"fullname", name}}).Status(), 1)
            << name;
        EXPECT_EQ(Api().After("get_profile", player.authKey).Data().value("fullname", ""), name);
    }
}

}  // namespace
}  // namespace KorvaneServer::Testing
