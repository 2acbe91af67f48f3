/*
 * Issues and checks one-time codes kept in the otps table under a purpose and a target. Issue
 * refuses during the cool-down, otherwise replaces the stored row and hands back the clear code
 * for sending. Check compares hashes, counts wrong tries in the row and deletes it on success.
 * Both work inside the caller's transaction, so their changes last only if the caller commits,
 * after a wrong code too.
 */
#include "server/accounts/OtpStore.h"

#include "server/core/Crypto.h"
#include "server/core/ServerConfig.h"
#include "server/db/Database.h"

namespace KorvaneServer::OtpStore {
namespace {

constexpr std::size_t CODE_DIGITS = 6;

// Issue and Check must both build the hash here, or no code would match. With the target in the
// input, equal digits for two targets under one purpose do not share a hash.
std::string CodeHash(std::string_view purpose, std::string_view target, std::string_view code) {
    return Crypto::Sha256Hex(std::string(purpose) + ":" + std::string(target) + ":" +
                             std::string(code));
}

}  // namespace

Issued Issue(Transaction& tx, const ServerConfig& config, std::string_view purpose,
             std::string_view target, std::int64_t now) {
    Database& db = tx.Db();
    Statement& last =
        db.Prepare("SELECT MAX(sent_at) FROM otps WHERE purpose = ?1 AND target = ?2");
    last.Bind(purpose, target);
    // MAX() gives one row even when nothing matches, holding NULL, so a first request passes the
    // null test and skips the cool-down.
    if (last.Step() && !last.IsNull(0)) {
        // Sent at 1000 with a cool-down of 30, a request at 1010 is refused with 20 seconds to
        // wait; at 1030 it goes through.
        const std::int64_t readyAt = last.Int(0) + config.otpResendCooldownSeconds;
        if (now < readyAt) return Issued{false, {}, readyAt - now};
    }
    db.Prepare("DELETE FROM otps WHERE purpose = ?1 AND target = ?2").Bind(purpose, target).Run();
    Issued issued{true, Crypto::RandomFromAlphabet("0123456789", CODE_DIGITS), 0};
    db.Prepare(
          "INSERT INTO otps (purpose, target, code_hash, sent_at, expires_at) "
          "VALUES (?1, ?2, ?3, ?4, ?5)")
        .Bind(purpose, target, CodeHash(purpose, target, issued.code), now,
              now + config.otpLifetimeSeconds)
        .Run();
    return issued;
}

CheckResult Check(Transaction& tx, const ServerConfig& config, std::string_view purpose,
                  std::string_view target, std::string_view code, std::int64_t now) {
    Database& db = tx.Db();
    Statement& find = db.Prepare(
        "SELECT id, code_hash, expires_at, wrong_tries, used FROM otps "
        "WHERE purpose = ?1 AND target = ?2 ORDER BY id DESC LIMIT 1");
    find.Bind(purpose, target);
    // A row marked used is answered like a missing one.
    if (!find.Step() || find.Int(4) != 0) return {Verdict::NoCode, 0};
    const std::int64_t id = find.Int(0);
    const std::string hash = find.Text(1);
    const std::int64_t expiresAt = find.Int(2);
    const int wrongTries = static_cast<int>(find.Int(3));
    // The columns are copied out above because the row can no longer be read after the reset.
    find.Reset();
    // Tested before the expiry and the code itself, so even the right code is refused once the
    // tries are used up.
    if (wrongTries >= config.otpMaxWrongTries) return {Verdict::TooManyTries, 0};
    if (now >= expiresAt) return {Verdict::Expired, 0};
    if (!Crypto::ConstantTimeEquals(hash, CodeHash(purpose, target, code))) {
        db.Prepare("UPDATE otps SET wrong_tries = wrong_tries + 1 WHERE id = ?1").Bind(id).Run();
        // wrongTries was read before the update, hence the extra 1. With a limit of 3, the first
        // miss leaves 2, and the third leaves 0 and already reports TooManyTries.
        const int left = config.otpMaxWrongTries - wrongTries - 1;
        return {left > 0 ? Verdict::Wrong : Verdict::TooManyTries, left};
    }
    // A used code is gone, so its cool-down does not hold up the next login.
    db.Prepare("DELETE FROM otps WHERE id = ?1").Bind(id).Run();
    return {Verdict::Ok, 0};
}

std::string Message(const CheckResult& result) {
    switch (result.verdict) {
        case Verdict::Ok:
            return "Verified";
        case Verdict::Wrong:
            return "Invalid OTP, " + std::to_string(result.triesLeft) +
                   (result.triesLeft == 1 ? " try" : " tries") + " left";
        case Verdict::Expired:
            return "OTP has expired, please request a new one";
        case Verdict::TooManyTries:
            return "Too many wrong tries, please request a new OTP";
        case Verdict::NoCode:
            // Leaves the switch for the shared return below, so the function has a result for a
            // value outside the enum too.
            break;
    }
    return "No OTP was requested, please request a new one";
}

}  // namespace KorvaneServer::OtpStore
