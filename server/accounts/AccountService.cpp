/*
 * Turns account requests into changes of the users table, with at most one transaction per
 * request. Before login the player is found by phone number: sign-up, login and resend end in
 * SendPhoneCode, and VerifyOtp exchanges a right code for a session key. Later calls arrive with a
 * Caller, which carries the user id and that key. A handler commits only when its result should
 * stay, so an early return leaves its changes uncommitted. Codes are sent after the commit, while
 * player records are built before it, in the same transaction as the changes they show.
 */
#include "server/accounts/AccountService.h"

#include "server/accounts/DevOutbox.h"
#include "server/accounts/OtpStore.h"
#include "server/accounts/PlayerRecord.h"
#include "server/accounts/SessionStore.h"
#include "server/core/Clock.h"
#include "server/core/Crypto.h"
#include "server/core/ServerConfig.h"
#include "server/core/Validation.h"
#include "server/db/Database.h"
#include "server/http/InputError.h"

#include <spdlog/spdlog.h>

#include <sstream>
#include <vector>

namespace KorvaneServer {
namespace {

// The kind goes to OtpStore together with a target. Issue and Check must be given the same pair,
// or a code will not be found again.
constexpr const char* PHONE_CODE = "PHONE";
constexpr const char* EMAIL_CODE = "EMAIL";
// Leaves out I, L, O, 0 and 1, which are easily misread. It has to stay upper case, since SignUp
// upper-cases a typed code before looking it up.
constexpr std::string_view REFERRAL_ALPHABET = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

// Reads the leading digits of each dotted part: "1.4-beta.2" gives 1, 4, 2, an empty part as in
// "1..2" gives 0, and an empty string gives no parts.
std::vector<long> VersionParts(const std::string& version) {
    std::vector<long> parts;
    std::stringstream stream(version);
    std::string part;
    while (std::getline(stream, part, '.')) {
        long value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') break;
            value = value * 10 + (c - '0');
            // Stops before a long run of digits can overflow: 12345678 is cut to 1234567. Parts
            // this large that differ only in later digits therefore compare as equal.
            if (value > 1'000'000) break;
        }
        parts.push_back(value);
    }
    return parts;
}

// Throws instead of returning a reply, so a handler can use the result directly. Handlers call it
// before opening their transaction. The 32 only limits what is read; IsPhone sets the real rule.
std::string PhoneField(const ApiRequest& form) {
    const std::string phone = form.Text("phone", 32);
    if (!Validation::IsPhone(phone))
        throw InputError("Please enter a valid 10-digit mobile number");
    return phone;
}

std::string FullNameField(const ApiRequest& form) {
    // A letter of another script takes up to four bytes: the rule counts characters.
    std::string fullname = form.Text("fullname", Validation::MAX_FULL_NAME_CHARACTERS * 4);
    // The problem text is written for the player and goes out as it is; an empty text means the
    // name is accepted.
    if (const std::string problem = Validation::FullNameProblem(fullname); !problem.empty())
        throw InputError(problem);
    return fullname;
}

// Finds unconfirmed sign-ups too. Callers for whom that matters must look at phone_verified
// themselves, as SignUp does.
std::optional<std::int64_t> UserByPhone(Transaction& tx, const std::string& phone) {
    Statement& find = tx.Db().Prepare("SELECT id FROM users WHERE phone = ?1");
    find.Bind(phone);
    if (!find.Step()) return std::nullopt;
    return find.Int(0);
}

}  // namespace

bool AccountService::IsOlderVersion(const std::string& version, const std::string& minimum) {
    const std::vector<long> have = VersionParts(version);
    const std::vector<long> need = VersionParts(minimum);
    // The shorter version is filled up with zeros, so "1.2" and "1.2.0" are equal and neither is
    // older. With "0.9" against "0.10.1" the second part decides: 9 is less than 10, so the result
    // is true.
    for (std::size_t i = 0; i < std::max(have.size(), need.size()); ++i) {
        const long a = i < have.size() ? have[i] : 0;
        const long b = i < need.size() ? need[i] : 0;
        if (a != b) return a < b;
    }
    return false;
}

// The handlers keep a raw this, so the service must stay at its address for as long as the routes
// can be called.
void AccountService::Register(ApiRouter& router) {
    router.BeforeAuth("signup", [this](const ApiRequest& f) { return SignUp(f); });
    router.BeforeAuth("login", [this](const ApiRequest& f) { return Login(f); });
    router.BeforeAuth("verify_otp", [this](const ApiRequest& f) { return VerifyOtp(f); });
    router.BeforeAuth("resend_otp", [this](const ApiRequest& f) { return ResendOtp(f); });
    // Wraps a member function taking a Caller as a handler. The inner lambda copies the method
    // pointer because the parameter is gone once this helper returns.
    auto after = [&](const char* name,
                     ApiReply (AccountService::*method)(const ApiRequest&, const Caller&)) {
        router.AfterAuth(name, [this, method](const ApiRequest& f, const Caller& c) {
            return (this->*method)(f, c);
        });
    };
    after("auto_login", &AccountService::AutoLogin);
    after("logout", &AccountService::Logout);
    after("get_profile", &AccountService::GetProfile);
    after("update_profile", &AccountService::UpdateProfile);
    after("send_email_verificatio_code", &AccountService::SendEmailCode);
    after("verify_email", &AccountService::VerifyEmail);
}

// Ends the caller's transaction on success, so everything that belongs to the request must be
// written before the call. When no code may be issued there is no commit, and the caller's own
// writes are dropped as well: a sign-up repeated too soon does not store its corrected details.
ApiReply AccountService::SendPhoneCode(Transaction& tx, const std::string& phone,
                                       const std::string& okMessage) {
    const std::int64_t now = ctx.clock.Now();
    const OtpStore::Issued issued = OtpStore::Issue(tx, ctx.config, PHONE_CODE, phone, now);
    if (!issued.Sent()) return ApiReply::Fail(OtpStore::Message(issued, "OTP"));
    // Nothing of a refused request is kept, and a code goes out only once its send is stored.
    tx.Commit();
    ctx.outbox.Send("SMS", phone, "Your Korvane OTP is " + issued.code, issued.code, now);
    return ApiReply::Ok(okMessage, {{"phone", phone}});
}

// Draws until a code is free. Six places of 31 characters give 887,503,681 codes, so a second
// round is rare. The lookup uses the transaction that will also insert the code.
std::string AccountService::NewReferralCode(Transaction& tx) {
    for (;;) {
        std::string code = "KV" + Crypto::RandomFromAlphabet(REFERRAL_ALPHABET, 6);
        Statement& taken = tx.Db().Prepare("SELECT 1 FROM users WHERE referral_code = ?1");
        taken.Bind(code);
        if (!taken.Step()) return code;
    }
}

void AccountService::StoreDevice(Transaction& tx, std::int64_t userId, const ApiRequest& form,
                                 bool withToken) {
    // A field the request leaves out keeps its stored value (auto-login sends no device token).
    auto field = [&](const char* name, std::size_t maxLength) -> std::optional<std::string> {
        // An absent field becomes a null parameter, which COALESCE replaces with the stored value.
        // A field that is present counts even when its text is empty, and overwrites the old
        // value.
        if (!form.Has(name)) return std::nullopt;
        return form.OptionalText(name, maxLength);
    };
    std::optional<std::int64_t> memory;
    if (form.Has("system_memory"))
        memory = form.OptionalInteger("system_memory", 0, 100'000'000, 0);
    // With withToken false the stored token stays, even if the request carries one.
    const std::optional<std::string> token = withToken ? field("device_token", 512) : std::nullopt;
    // IS NOT treats null as an ordinary value. For a column still null and a sent "14" it is true,
    // so the first value gets stored, where <> would yield null and skip the row. For an absent
    // field both sides are the stored value and the test is false. A new column needs its place in
    // the SET list, in the WHERE list and in Bind, whose arguments follow the numbers ?1 to ?10.
    tx.Db()
        .Prepare(
            "UPDATE users SET device_token = COALESCE(?2, device_token), "
            "device_type = COALESCE(?3, device_type), device_name = COALESCE(?4, device_name), "
            "device_model = COALESCE(?5, device_model), os_version = COALESCE(?6, os_version), "
            "app_version = COALESCE(?7, app_version), "
            "device_unique_id = COALESCE(?8, device_unique_id), "
            "processor_type = COALESCE(?9, processor_type), "
            "system_memory = COALESCE(?10, system_memory) WHERE id = ?1 AND ("
            // Nothing is written when nothing changed: most auto-logins stay read-only.
            "device_token IS NOT COALESCE(?2, device_token) OR "
            "device_type IS NOT COALESCE(?3, device_type) OR "
            "device_name IS NOT COALESCE(?4, device_name) OR "
            "device_model IS NOT COALESCE(?5, device_model) OR "
            "os_version IS NOT COALESCE(?6, os_version) OR "
            "app_version IS NOT COALESCE(?7, app_version) OR "
            "device_unique_id IS NOT COALESCE(?8, device_unique_id) OR "
            "processor_type IS NOT COALESCE(?9, processor_type) OR "
            "system_memory IS NOT COALESCE(?10, system_memory))")
        .Bind(userId, token, field("device_type", 8), field("device_name", 256),
              field("device_model", 256), field("os_version", 256), field("app_version", 32),
              field("device_unique_id", 256), field("processor_type", 256), memory)
        .Run();
}

// Creates the user, or overwrites an unconfirmed one, and sends the code that VerifyOtp will ask
// for. The field checks come first, so bad input never opens a transaction.
ApiReply AccountService::SignUp(const ApiRequest& form) {
    const std::string fullname = FullNameField(form);
    const std::string playerName = form.Text("player_name", 60);
    const std::string email = form.Text("email", 120);
    const std::string phone = PhoneField(form);
    const std::string referral = Validation::Upper(form.OptionalText("referral_code", 32));
    if (!Validation::IsPlayerName(playerName)) {
        return ApiReply::Fail("Player name must be 1 to 30 letters or digits without spaces");
    }
    if (!Validation::IsEmail(email)) return ApiReply::Fail("Please enter a valid e-mail address");

    Transaction tx(ctx.db);
    Database& db = tx.Db();
    const std::optional<std::int64_t> existing = UserByPhone(tx, phone);
    if (existing) {
        Statement& verified = db.Prepare("SELECT phone_verified FROM users WHERE id = ?1");
        verified.Bind(*existing);
        // Only a confirmed number blocks a new sign-up; an unconfirmed row is reused further down.
        if (verified.Step() && verified.Int(0) != 0) {
            return ApiReply::Fail("This mobile number is already registered, please log in");
        }
    }
    std::optional<std::int64_t> referrer;
    if (!referral.empty()) {
        Statement& find = db.Prepare("SELECT id FROM users WHERE referral_code = ?1");
        find.Bind(referral);
        if (find.Step()) referrer = find.Int(0);
        // Someone repeating a sign-up already owns a referral code and may not use it for
        // themselves. For a new number existing is empty, which never equals a referrer that was
        // found.
        if (!referrer || referrer == existing) return ApiReply::Fail("Invalid referral code");
    }
    const std::int64_t now = ctx.clock.Now();
    std::int64_t userId = 0;
    if (existing) {
        // A sign-up never confirmed by its code may be repeated with corrected details.
        userId = *existing;
        // The referral code, support token and creation time of the first attempt stay;
        // referred_by is replaced along with the other details.
        db.Prepare(
              "UPDATE users SET fullname = ?2, player_name = ?3, email = ?4, referred_by = ?5 "
              "WHERE id = ?1")
            .Bind(userId, fullname, playerName, email, referrer)
            .Run();
    } else {
        db.Prepare(
              "INSERT INTO users (phone, fullname, player_name, email, referral_code, referred_by, "
              "support_token, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
            .Bind(phone, fullname, playerName, email, NewReferralCode(tx), referrer,
                  Crypto::RandomHex(16), now)
            .Run();
        // Must be read before another insert runs on this connection, or the id would belong to a
        // different row.
        userId = db.LastInsertId();
    }
    // Has to come before SendPhoneCode, which commits; a later write would fall outside the
    // transaction.
    StoreDevice(tx, userId, form, true);
    ApiReply reply = SendPhoneCode(tx, phone, "OTP sent to your mobile number");
    if (reply.status == ApiReply::SUCCESS) spdlog::info("sign-up of user {}", userId);
    return reply;
}

// Does not ask for a confirmed number, so a player who left sign-up half done can log in here and
// have VerifyOtp complete it.
ApiReply AccountService::Login(const ApiRequest& form) {
    const std::string phone = PhoneField(form);
    Transaction tx(ctx.db);
    if (!UserByPhone(tx, phone)) {
        return ApiReply::Fail("This mobile number is not registered, please sign up");
    }
    return SendPhoneCode(tx, phone, "OTP sent to your mobile number");
}

// Takes the same path as Login and differs only in the text of the reply; whether another code may
// go out yet is decided in OtpStore::Issue.
ApiReply AccountService::ResendOtp(const ApiRequest& form) {
    const std::string phone = PhoneField(form);
    Transaction tx(ctx.db);
    if (!UserByPhone(tx, phone)) {
        return ApiReply::Fail("This mobile number is not registered, please sign up");
    }
    return SendPhoneCode(tx, phone, "OTP sent again to your mobile number");
}

ApiReply AccountService::VerifyOtp(const ApiRequest& form) {
    const std::string phone = PhoneField(form);
    const std::string otp = form.Text("otp", 16);
    Transaction tx(ctx.db);
    const std::optional<std::int64_t> user = UserByPhone(tx, phone);
    if (!user) return ApiReply::Fail("This mobile number is not registered, please sign up");
    const std::int64_t now = ctx.clock.Now();
    const OtpStore::CheckResult result =
        OtpStore::Check(tx, ctx.config, PHONE_CODE, phone, otp, now);
    if (result.verdict != OtpStore::Verdict::Ok) {
        if (result.counted) tx.Commit();  // a wrong try stays counted; nothing else is kept
        return ApiReply::Fail(OtpStore::Message(result));
    }
    // Confirms a new sign-up. On later logins the flag is already 1 and the update changes
    // nothing.
    tx.Db().Prepare("UPDATE users SET phone_verified = 1 WHERE id = ?1").Bind(*user).Run();
    StoreDevice(tx, *user, form, true);
    // The confirmed number, the device data and the session key share one commit, so the client
    // never receives a key whose session was not stored.
    const std::string key = ctx.sessions.Create(tx, *user, now);
    nlohmann::json data = PlayerRecord::Build(tx, *user, PlayerRecord::Kind::VerifyOtp, key);
    tx.Commit();
    spdlog::info("user {} logged in", *user);
    return ApiReply::Ok("Mobile number verified", data);
}

ApiReply AccountService::AutoLogin(const ApiRequest& form, const Caller& caller) {
    const std::string version = form.OptionalText("app_version", 32);
    // A request without a version is let through. With a minimum of "1.4.0", "1.3.9" is refused
    // before the database is touched, and the separate status lets the client tell this case from
    // other failures.
    if (!version.empty() && IsOlderVersion(version, ctx.config.minimumAppVersion)) {
        return ApiReply::Fail("A new version of the app is available, please update to continue",
                              ApiReply::UPDATE_REQUIRED);
    }
    Transaction tx(ctx.db);
    StoreDevice(tx, caller.userId, form, false);
    nlohmann::json data =
        PlayerRecord::Build(tx, caller.userId, PlayerRecord::Kind::AutoLogin, caller.authKey);
    tx.Commit();
    return ApiReply::Ok("Login successful", data);
}

ApiReply AccountService::Logout(const ApiRequest&, const Caller& caller) {
    Transaction tx(ctx.db);
    // Works on the key this request came with, not on the user id.
    ctx.sessions.Revoke(tx, caller.authKey);
    tx.Commit();
    return ApiReply::Ok("Logged out", {{"phone", ""}});
}

ApiReply AccountService::GetProfile(const ApiRequest&, const Caller& caller) {
    Transaction tx(ctx.db);
    nlohmann::json data =
        PlayerRecord::Build(tx, caller.userId, PlayerRecord::Kind::Profile, caller.authKey);
    tx.Commit();
    return ApiReply::Ok("Profile", data);
}

ApiReply AccountService::UpdateProfile(const ApiRequest& form, const Caller& caller) {
    const std::string fullname = FullNameField(form);
    Transaction tx(ctx.db);
    tx.Db()
        .Prepare("UPDATE users SET fullname = ?2 WHERE id = ?1")
        .Bind(caller.userId, fullname)
        .Run();
    // Built after the update in the same transaction, so the reply already shows the new name.
    nlohmann::json data =
        PlayerRecord::Build(tx, caller.userId, PlayerRecord::Kind::UpdateProfile, caller.authKey);
    tx.Commit();
    return ApiReply::Ok("Profile updated", data);
}

ApiReply AccountService::SendEmailCode(const ApiRequest& form, const Caller& caller) {
    const std::string email = form.Text("email", 120);
    if (!Validation::IsEmail(email)) return ApiReply::Fail("Please enter a valid e-mail address");
    Transaction tx(ctx.db);
    const std::int64_t now = ctx.clock.Now();
    // Ties the code to both player and address: for user 17 the target is "17:" followed by the
    // address. A code sent to one address cannot confirm another, nor serve a different player.
    // The address itself is not stored in users until VerifyEmail succeeds.
    const std::string target = std::to_string(caller.userId) + ":" + email;
    const OtpStore::Issued issued = OtpStore::Issue(tx, ctx.config, EMAIL_CODE, target, now);
    if (!issued.Sent()) return ApiReply::Fail(OtpStore::Message(issued, "code"));
    tx.Commit();
    ctx.outbox.Send("EMAIL", email, "Your Korvane e-mail code is " + issued.code, issued.code, now);
    return ApiReply::Ok(
        "Verification code sent to " + email,
        {{"email", email}, {"code_validation_time", ctx.config.otpLifetimeSeconds}});
}

ApiReply AccountService::VerifyEmail(const ApiRequest& form, const Caller& caller) {
    const std::string email = form.Text("email", 120);
    const std::string otp = form.Text("otp", 16);
    Transaction tx(ctx.db);
    // Must be put together exactly as in SendEmailCode. The address needs no format check here,
    // because that method issues codes only for addresses that passed it.
    const std::string target = std::to_string(caller.userId) + ":" + email;
    const OtpStore::CheckResult result =
        OtpStore::Check(tx, ctx.config, EMAIL_CODE, target, otp, ctx.clock.Now());
    if (result.verdict != OtpStore::Verdict::Ok) {
        // Keeps the count of wrong tries, as in VerifyOtp; without this commit each failed guess
        // would be forgotten.
        if (result.counted) tx.Commit();
        return ApiReply::Fail(OtpStore::Message(result));
    }
    // Address and flag change in one statement, so the flag set here belongs to the address that
    // was just proved.
    tx.Db()
        .Prepare("UPDATE users SET email = ?2, email_verified = 1 WHERE id = ?1")
        .Bind(caller.userId, email)
        .Run();
    tx.Commit();
    return ApiReply::Ok("Email verified", {{"email", email}});
}

}  // namespace KorvaneServer
