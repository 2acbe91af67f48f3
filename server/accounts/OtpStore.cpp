/*
 * Issues and checks one-time codes per pair of purpose and target, inside a transaction that the
 * caller opens and commits. Two tables carry the state: otps holds the hash of the current code
 * with its own count of wrong tries, and otp_events logs sends and wrong tries over time, so
 * limits outlast any single code. Both entry points ask first whether the target is locked, then
 * apply their own limits, and write only after those pass. Refusals and verdicts come back as
 * values, which the two Message functions turn into text for the player.
 */
#include "server/accounts/OtpStore.h"

#include "server/core/Crypto.h"
#include "server/core/ServerConfig.h"
#include "server/db/Database.h"

#include <algorithm>

namespace KorvaneServer::OtpStore {
namespace {

constexpr std::size_t CODE_DIGITS = 6;
constexpr std::int64_t HOUR = 3600;

// Purpose and target go into the hash, so equal codes for two targets give different hashes and a
// stored one fits only its own pair. Issue and Check must build the same text; changing its form
// makes codes already sent fail.
std::string CodeHash(std::string_view purpose, std::string_view target, std::string_view code) {
    return Crypto::Sha256Hex(std::string(purpose) + ":" + std::string(target) + ":" +
                             std::string(code));
}

struct Events {
    std::int64_t count = 0;
    std::int64_t oldest = 0;
};

/// Events of one kind for the target since `since`, with the oldest of them.
Events CountEvents(Database& db, std::string_view purpose, std::string_view target,
                   const char* kind, std::int64_t since) {
    // The comparison is strict: an event exactly at `since` has already left the window.
    Statement& count = db.Prepare(
        "SELECT COUNT(*), MIN(at) FROM otp_events "
        "WHERE purpose = ?1 AND target = ?2 AND kind = ?3 AND at > ?4");
    count.Bind(purpose, target, kind, since);
    Events events;
    // MIN(at) is NULL when nothing matches, so the zeros of Events stay unless the count is
    // positive.
    if (count.Step() && count.Int(0) > 0) events = {count.Int(0), count.Int(1)};
    count.Reset();
    return events;
}

void AddEvent(Database& db, std::string_view purpose, std::string_view target, const char* kind,
              std::int64_t now) {
    db.Prepare("INSERT INTO otp_events (purpose, target, kind, at) VALUES (?1, ?2, ?3, ?4)")
        .Bind(purpose, target, kind, now)
        .Run();
}

/// Seconds the target stays locked by wrong tries; 0 when it is not locked.
std::int64_t LockedFor(Database& db, const ServerConfig& config, std::string_view purpose,
                       std::string_view target, std::int64_t now) {
    // With a window of 900 seconds, the oldest wrong try at 1000 and now at 1300, the wait is 1000
    // + 900 - 1300 = 600 seconds.
    const Events wrong = CountEvents(db, purpose, target, "WRONG", now - config.otpLockoutSeconds);
    if (wrong.count < config.otpLockoutWrongTries) return 0;
    // The floor of 1 keeps a locked target apart from the 0 that callers read as not locked.
    return std::max<std::int64_t>(1, wrong.oldest + config.otpLockoutSeconds - now);
}

std::string Minutes(std::int64_t seconds) {
    // Rounds up, so the player is not told to return too early: 60 seconds give 1 minute, 61 give
    // (61 + 59) / 60 = 2.
    const std::int64_t minutes = std::max<std::int64_t>(1, (seconds + 59) / 60);
    return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

}  // namespace

// Refusals are tested before anything is written, so a refused request neither counts as a send
// nor disturbs the current code. The order also decides which reason the player sees when several
// apply: lock, cool-down, then hourly cap.
Issued Issue(Transaction& tx, const ServerConfig& config, std::string_view purpose,
             std::string_view target, std::int64_t now) {
    Database& db = tx.Db();
    if (const std::int64_t locked = LockedFor(db, config, purpose, target, now))
        return Issued{Refusal::Locked, {}, locked};
    Statement& last =
        db.Prepare("SELECT MAX(sent_at) FROM otps WHERE purpose = ?1 AND target = ?2");
    last.Bind(purpose, target);
    // MAX without matching rows still yields one row, holding NULL; that means no code is on file
    // and no cool-down applies.
    if (last.Step() && !last.IsNull(0)) {
        // A send at 1000 with a cool-down of 30 is ready at 1030, so a request at 1010 is told to
        // wait 20 seconds.
        const std::int64_t readyAt = last.Int(0) + config.otpResendCooldownSeconds;
        if (now < readyAt) return Issued{Refusal::Cooldown, {}, readyAt - now};
    }
    last.Reset();
    const Events sent = CountEvents(db, purpose, target, "SENT", now - HOUR);
    if (sent.count >= config.otpMaxSendsPerHour)
        return Issued{Refusal::HourlyCap, {}, std::max<std::int64_t>(1, sent.oldest + HOUR - now)};
    // Old events are pruned only as far as neither window needs them, hence the longer of the two:
    // a lock-out of 900 seconds keeps an hour of events, one of 7200 keeps two hours.
    db.Prepare("DELETE FROM otp_events WHERE purpose = ?1 AND target = ?2 AND at <= ?3")
        .Bind(purpose, target, now - std::max<std::int64_t>(HOUR, config.otpLockoutSeconds))
        .Run();
    AddEvent(db, purpose, target, "SENT", now);
    // Dropping the old row also drops its wrong_tries, but the WRONG events stay, so asking for
    // new codes does not escape the lock-out.
    db.Prepare("DELETE FROM otps WHERE purpose = ?1 AND target = ?2").Bind(purpose, target).Run();
    Issued issued{Refusal::None, Crypto::RandomFromAlphabet("0123456789", CODE_DIGITS), 0};
    db.Prepare(
          "INSERT INTO otps (purpose, target, code_hash, sent_at, expires_at) "
          "VALUES (?1, ?2, ?3, ?4, ?5)")
        .Bind(purpose, target, CodeHash(purpose, target, issued.code), now,
              now + config.otpLifetimeSeconds)
        .Run();
    return issued;
}

// Wrong tries count twice: on the code's row, which ends that code, and as an event, which can
// lock the target across codes. A result with `counted` set has written both, and the caller must
// commit even though the check failed, or the try is forgotten.
CheckResult Check(Transaction& tx, const ServerConfig& config, std::string_view purpose,
                  std::string_view target, std::string_view code, std::int64_t now) {
    Database& db = tx.Db();
    if (const std::int64_t locked = LockedFor(db, config, purpose, target, now))
        return {Verdict::Locked, 0, locked, false};
    Statement& find = db.Prepare(
        "SELECT id, code_hash, expires_at, wrong_tries, used FROM otps "
        "WHERE purpose = ?1 AND target = ?2 ORDER BY id DESC LIMIT 1");
    find.Bind(purpose, target);
    if (!find.Step() || find.Int(4) != 0) return {Verdict::NoCode, 0, 0, false};
    const std::int64_t id = find.Int(0);
    const std::string hash = find.Text(1);
    const std::int64_t expiresAt = find.Int(2);
    const int wrongTries = static_cast<int>(find.Int(3));
    find.Reset();
    // Tested before the hash is compared, so even the right code is refused once its tries are
    // spent.
    if (wrongTries >= config.otpMaxWrongTries) return {Verdict::TooManyTries, 0, 0, false};
    if (now >= expiresAt) return {Verdict::Expired, 0, 0, false};
    if (!Crypto::ConstantTimeEquals(hash, CodeHash(purpose, target, code))) {
        db.Prepare("UPDATE otps SET wrong_tries = wrong_tries + 1 WHERE id = ?1").Bind(id).Run();
        AddEvent(db, purpose, target, "WRONG", now);
        // Asked again because the try just recorded may be the one that reaches the limit.
        if (const std::int64_t locked = LockedFor(db, config, purpose, target, now))
            return {Verdict::Locked, 0, locked, true};
        // wrongTries was read before the update, hence the extra 1: with a limit of 5 and 4
        // earlier tries, 0 are left and the verdict is already TooManyTries.
        const int left = config.otpMaxWrongTries - wrongTries - 1;
        return {left > 0 ? Verdict::Wrong : Verdict::TooManyTries, left, 0, true};
    }
    // A used code is gone, so its cool-down does not hold up the next login; a right code also
    // clears the wrong tries of the target.
    db.Prepare("DELETE FROM otps WHERE id = ?1").Bind(id).Run();
    // SENT events are kept, so a successful check does not reset the hourly cap.
    db.Prepare("DELETE FROM otp_events WHERE purpose = ?1 AND target = ?2 AND kind = 'WRONG'")
        .Bind(purpose, target)
        .Run();
    return {Verdict::Ok, 0, 0, false};
}

std::string Message(const Issued& issued, std::string_view noun) {
    const std::string what(noun);
    switch (issued.refusal) {
        case Refusal::Cooldown:
            return "Please wait " + std::to_string(issued.waitSeconds) +
                   " seconds before requesting a new " + what;
        case Refusal::HourlyCap:
            return "Too many " + what + "s were sent, please try again in " +
                   Minutes(issued.waitSeconds);
        case Refusal::Locked:
            return "Too many wrong tries, please try again in " + Minutes(issued.waitSeconds);
        case Refusal::None:
            break;
    }
    return what + " sent";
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
        case Verdict::Locked:
            return "Too many wrong tries, please try again in " + Minutes(result.waitSeconds);
        case Verdict::NoCode:
            break;
    }
    return "No OTP was requested, please request a new one";
}

}  // namespace KorvaneServer::OtpStore
