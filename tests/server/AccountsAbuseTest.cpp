// Refused account requests change nothing; codes are capped per number and hour, wrong tries
// lock a number across codes, before-login calls are limited per address, login keys end when
// unused and are read from the body only.
#include "tests/server/ServerFixture.h"

namespace KorvaneServer::Testing {
namespace {

// The helpers below all use this one number, so several sign-ups in a test compete for the same
// pending account.
constexpr const char* PHONE = "9876543210";

// Gives the tests short calls for signing up and verifying one number, and a way to prove that a
// refused request left the stored data as it was.
class ServerAccountsAbuse : public ServerFixture {
protected:
    // The name and device are built from the player name, so a stored row shows which sign-up it
    // came from: "victim" leaves "victim-phone".
    ApiClient::Reply SignUp(const std::string& playerName, const std::string& email,
                            const std::string& referral = "") {
        return Api().Before("signup", {{"fullname", "Name of " + playerName},
                                       {"player_name", playerName},
                                       {"email", email},
                                       {"phone", PHONE},
                                       {"device_name", playerName + "-phone"},
                                       {"referral_code", referral}});
    }
    ApiClient::Reply Verify(const std::string& code) {
        return Api().Before("verify_otp", {{"phone", PHONE}, {"otp", code}});
    }
    // Compares with the code that was really sent, so the result is certain to differ from it.
    std::string Wrong() {
        const std::string code = Api().OutboxCode(PHONE);
        return code == "000000" ? "000001" : "000000";
    }
    /// Everything a request to the account calls could change.
    std::string State() {
        // In SQLite, joining text with NULL gives NULL and group_concat skips NULLs, so without
        // the COALESCE a user with no referrer would drop out of the snapshot. The tries on a code
        // and the last use of a login key are included, so a refusal that only touches one of
        // those shows up too.
        const char* parts[] = {
            "SELECT group_concat(phone||'|'||fullname||'|'||player_name||'|'||email||'|'||"
            "COALESCE(referred_by, '-')||'|'||device_name||'|'||phone_verified, ';') FROM users",
            "SELECT group_concat(target||'|'||code_hash||'|'||sent_at||'|'||wrong_tries, ';') "
            "FROM otps",
            "SELECT group_concat(target||'|'||kind||'|'||at, ';') FROM otp_events",
            "SELECT group_concat(key_hash||'|'||last_used_at, ';') FROM sessions"};
        std::string state;
        for (const char* part : parts)
            state += QueryText(DbPath(), part) + "\n";
        return state;
    }
    // Takes the request as a function because the first snapshot must be made before the request
    // runs. A refusal is an ordinary HTTP 200 reply with status 0 and a message for the player.
    void ExpectRefusedUnchanged(const std::string& what,
                                const std::function<ApiClient::Reply()>& request) {
        const std::string before = State();
        const ApiClient::Reply reply = request();
        EXPECT_EQ(reply.http, 200) << what;
        EXPECT_EQ(reply.Status(), 0) << what << " " << reply.body.dump();
        EXPECT_FALSE(reply.Message().empty()) << what;
        EXPECT_EQ(State(), before) << what;
    }
};

TEST_F(ServerAccountsAbuse, ASignUpRefusedDuringTheCooldownDoesNotTakeOverThePendingOne) {
    const ApiClient::Player referrer = NewPlayer();
    // The second sign-up carries a real referral code, so a takeover would also show as a referrer
    // on the stored user.
    const std::string referral =
        Api().After("get_profile", referrer.authKey).Data().value("referral_code", "");
    ASSERT_EQ(SignUp("victim", "victim@example.com").Status(), 1);
    const ApiClient::Reply attack = SignUp("attacker", "attacker@example.com", referral);
    EXPECT_EQ(attack.Status(), 0);
    EXPECT_NE(attack.Message().find("wait"), std::string::npos) << attack.Message();
    // The latest code for the number still belongs to the first sign-up, so verifying it must give
    // the first player's details and no referrer.
    const ApiClient::Reply verified = Verify(Api().OutboxCode(PHONE));
    ASSERT_EQ(verified.Status(), 1);
    EXPECT_EQ(verified.Data().value("player_name", ""), "victim");
    EXPECT_EQ(verified.Data().value("email", ""), "victim@example.com");
    EXPECT_EQ(verified.Data().value("device_name", ""), "victim-phone");
    EXPECT_EQ(QueryText(DbPath(), "SELECT COALESCE(referred_by, '-') FROM users WHERE phone = '" +
                                      std::string(PHONE) + "'"),
              "-");
}

TEST_F(ServerAccountsAbuse, EveryRefusedAccountCallChangesNothing) {
    const ApiClient::Player verified = NewPlayer();
    ASSERT_EQ(SignUp("pending", "pending@example.com").Status(), 1);
    const std::string code = Api().OutboxCode(PHONE);
    using Form = ApiClient::Form;
    auto before = [&](const char* endpoint, Form form) {
        // The form is captured by copy because the request runs later, when the argument passed in
        // here may be gone.
        return [this, endpoint, form] { return Api().Before(endpoint, form); };
    };
    const Form change{{"fullname", "Other"},
                      {"player_name", "other"},
                      {"email", "o@example.com"},
                      {"phone", PHONE},
                      {"device_name", "other-phone"}};
    Form badReferral = change;
    badReferral["referral_code"] = "KVNOSUCH";
    Form badName = change;
    badName["player_name"] = "two words";
    Form takenPhone = change;
    takenPhone["phone"] = verified.phone;
    ExpectRefusedUnchanged("sign-up in the cool-down", before("signup", change));
    ExpectRefusedUnchanged("sign-up with an unknown referral", before("signup", badReferral));
    ExpectRefusedUnchanged("sign-up with a bad player name", before("signup", badName));
    ExpectRefusedUnchanged("sign-up of a registered phone", before("signup", takenPhone));
    ExpectRefusedUnchanged("login in the cool-down", before("login", {{"phone", PHONE}}));
    ExpectRefusedUnchanged("login of an unknown phone", before("login", {{"phone", "9111111111"}}));
    ExpectRefusedUnchanged("resend in the cool-down", before("resend_otp", {{"phone", PHONE}}));
    // The code is genuine but was sent to another number, so a code works only together with the
    // phone it was issued for.
    ExpectRefusedUnchanged("code without a request",
                           before("verify_otp", {{"phone", verified.phone}, {"otp", code}}));
    ExpectRefusedUnchanged("code of an unknown phone",
                           before("verify_otp", {{"phone", "9111111111"}, {"otp", code}}));
    const Form email{{"email", "v@example.com"}};
    // This first request must succeed, as it is what starts the cool-down tested next.
    ASSERT_EQ(Api().After("send_email_verificatio_code", verified.authKey, email).Status(), 1);
    ExpectRefusedUnchanged("e-mail code in the cool-down", [&] {
        return Api().After("send_email_verificatio_code", verified.authKey, email);
    });
    // The code was good when it was sent. After 300 seconds the right digits are refused and
    // nothing is written.
    Advance(300);
    ExpectRefusedUnchanged("an expired code",
                           before("verify_otp", {{"phone", PHONE}, {"otp", code}}));
}

TEST_F(ServerAccountsAbuse, CodesSentToANumberAreCappedPerHour) {
    ASSERT_EQ(SignUp("asha", "asha@example.com").Status(), 1);
    // The sign-up sent the first code, so these four resends bring the hour's total to five. Each
    // waits 30 seconds to get past the cool-down between codes.
    for (int sent = 1; sent < 5; ++sent) {
        Advance(30);
        ASSERT_EQ(Api().Before("resend_otp", {{"phone", PHONE}}).Status(), 1) << sent;
    }
    // With the cool-down over, only the hourly cap can refuse the next request. The message check
    // below confirms that reason.
    Advance(30);
    ExpectRefusedUnchanged("the sixth code in an hour", [&] {
        return Api().Before("resend_otp", {{"phone", PHONE}});
    });
    EXPECT_NE(Api().Before("resend_otp", {{"phone", PHONE}}).Message().find("Too many"),
              std::string::npos);
    EXPECT_EQ(Api().OutboxCode("9876500000"), "");
    // An hour later the earlier codes no longer count, and a new one can be sent and used.
    Advance(3600);
    ASSERT_EQ(Api().Before("resend_otp", {{"phone", PHONE}}).Status(), 1);
    EXPECT_EQ(Verify(Api().OutboxCode(PHONE)).Status(), 1);
}

TEST_F(ServerAccountsAbuse, WrongTriesAcrossCodesLockTheNumber) {
    ASSERT_EQ(SignUp("asha", "asha@example.com").Status(), 1);
    // Two rounds of five wrong tries make ten. A new code is sent between them, so the lock can
    // only come from a count that outlives a single code.
    for (int round = 0; round < 2; ++round) {
        const std::string wrong = Wrong();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Verify(wrong).Status(), 0);
        Advance(30);
        // After the second round no code is requested here, because the number should be locked by
        // then. The 30 seconds have still passed, so the refusal below is not the cool-down.
        if (round == 0) {
            ASSERT_EQ(Api().Before("resend_otp", {{"phone", PHONE}}).Status(), 1);
        }
    }
    const std::string last = Api().OutboxCode(PHONE);
    const ApiClient::Reply locked = Api().Before("resend_otp", {{"phone", PHONE}});
    EXPECT_EQ(locked.Status(), 0);
    EXPECT_NE(locked.Message().find("try again in"), std::string::npos) << locked.Message();
    // This is the right code, and the lock must refuse it all the same.
    ExpectRefusedUnchanged("a code while locked", [&] { return Verify(last); });
    ExpectRefusedUnchanged("a login while locked", [&] {
        return Api().Before("login", {{"phone", PHONE}});
    });
    // The lock is over after a day, and the number works again with a new code.
    Advance(86400);
    ASSERT_EQ(Api().Before("resend_otp", {{"phone", PHONE}}).Status(), 1);
    EXPECT_EQ(Verify(Api().OutboxCode(PHONE)).Status(), 1);
}

TEST_F(ServerAccountsAbuse, BeforeLoginCallsAreLimitedPerAddress) {
    // A limit of three keeps the test short. The page request needs no account, so the address is
    // all there is to count by.
    Restart({{"addressRequestsPerMinute", 3}});
    const ApiClient::Form form{{"page_code", "GAME_RULES"}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Api().Before("get_cms_page", form).Status(), 1) << i;
    const ApiClient::Reply refused = Api().Before("get_cms_page", form);
    EXPECT_EQ(refused.http, 200);
    EXPECT_EQ(refused.Status(), 0);
    EXPECT_NE(refused.Message().find("Too many requests"), std::string::npos);
    // The limit covers the before-login calls together: page requests used it up, and a sign-up is
    // now refused as well.
    ExpectRefusedUnchanged("a sign-up over the limit",
                           [&] { return SignUp("asha", "asha@example.com"); });
    Advance(60);
    EXPECT_EQ(Api().Before("get_cms_page", form).Status(), 1);
}

TEST_F(ServerAccountsAbuse, LoginKeysEndAfterATimeWithoutUse) {
    Restart({{"loginKeyIdleSeconds", 3600}});
    const ApiClient::Player player = NewPlayer();
    Advance(3000);
    EXPECT_EQ(Api().After("auto_login", player.authKey).Status(), 1);
    // The two waits add up to 6000 seconds, more than the limit of 3600, but each gap is only
    // 3000. The key still works because the call in between renewed it.
    Advance(3000);
    EXPECT_EQ(Api().After("get_profile", player.authKey).Status(), 1);
    // One second past the limit, counted from the last successful call.
    Advance(3601);
    EXPECT_EQ(Api().After("auto_login", player.authKey).Status(), 3);
    EXPECT_EQ(Api().After("get_profile", player.authKey).Status(), 3);
    // Restarting without the short limit must not bring an ended key back.
    Restart({});
    EXPECT_EQ(Api().After("get_profile", player.authKey).Status(), 3);
}

TEST_F(ServerAccountsAbuse, LoginKeysAreReadFromTheBodyOnly) {
    const ApiClient::Player player = NewPlayer();
    // The key itself is valid, and status 3 shows that its place in the address is ignored.
    EXPECT_EQ(Api().Post("/afterauth/get_profile?auth_key=" + player.authKey, {}).Status(), 3);
    // A wrong key in the body must not fall back to the valid one in the address.
    EXPECT_EQ(Api()
                  .Post("/afterauth/get_profile?auth_key=" + player.authKey,
                        {{"auth_key", std::string(64, 'a')}})
                  .Status(),
              3);
    // The same key is accepted in the body, so the two refusals above were about where it stood.
    EXPECT_EQ(Api().Post("/afterauth/get_profile", {{"auth_key", player.authKey}}).Status(), 1);
}

}  // namespace
}  // namespace KorvaneServer::Testing
