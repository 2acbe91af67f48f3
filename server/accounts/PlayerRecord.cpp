/*
 * Builds the JSON player record from the users row, the ledger balances and the race counts. Build
 * copies what it needs from the user row, resets that statement, then runs the ledger and race
 * queries in the same transaction. The Kind picks which keys are added and whether numbers are
 * written as integers or as doubles, so a change to one reply should be checked against the other
 * three.
 */
#include "server/accounts/PlayerRecord.h"

#include "server/core/Money.h"
#include "server/db/Database.h"
#include "server/wallet/Ledger.h"

namespace KorvaneServer::PlayerRecord {
namespace {

// With whole set, 12345 paise is written as the integer 123, otherwise as the double 123.45. The
// prizes come in separately because they are a ledger total and not part of Balances.
void PutBalances(nlohmann::json& out, const Balances& balances, std::int64_t prizes, bool whole) {
    auto put = [&](const char* key, std::int64_t paise) {
        if (whole) {
            out[key] = Money::WholeRupees(paise);
        } else {
            out[key] = Money::Rupees(paise);
        }
    };
    put("wallet_balance", balances.Total());
    put("winning_balance", balances.winning);
    put("usable_balance", balances.Usable());
    put("total_winning_balance", prizes);
}

}  // namespace

// Counts completed races settled at or after since, that moment included.
RaceCounts CountRaces(Transaction& tx, std::int64_t userId, std::int64_t since) {
    // The comparison adds 1 for a race this user won. SUM over no rows is NULL, which COALESCE
    // turns into 0 for a player without races.
    Statement& count = tx.Db().Prepare(
        "SELECT COUNT(*), COALESCE(SUM(r.winner_id = ?1), 0) FROM race_players p "
        "JOIN races r ON r.id = p.race_id "
        "WHERE p.user_id = ?1 AND r.state = 'COMPLETED' AND r.settled_at >= ?2");
    count.Bind(userId, since);
    RaceCounts counts;
    if (count.Step()) {
        counts.total = count.Int(0);
        counts.win = count.Int(1);
        // Whatever was not won counts as lost, including a completed race with no winner_id: 5
        // races with 2 wins give 3 lost.
        counts.lose = counts.total - counts.win;
    }
    return counts;
}

nlohmann::json Build(Transaction& tx, std::int64_t userId, Kind kind, const std::string& authKey) {
    // The columns are read by position below, from id at 0 to support_token at 21. A new column
    // belongs at the end, or the later indexes must move with it.
    Statement& user = tx.Db().Prepare(
        "SELECT id, email, social_id, login_type, fullname, player_name, phone, profile_pic, "
        "referral_code, language, push_notification_status, email_verified, account_status, "
        "device_token, device_type, device_name, device_unique_id, processor_type, "
        "system_memory, os_version, app_version, support_token FROM users WHERE id = ?1");
    user.Bind(userId);
    // Becomes a JSON null, which the caller has to test for before using the record.
    if (!user.Step()) return nullptr;
    const bool numbers = kind == Kind::AutoLogin || kind == Kind::Profile;
    nlohmann::json out;
    out["user_id"] = user.Int(0);
    if (numbers) out["web_token"] = user.Text(21);
    out["email"] = user.Text(1);
    out["social_id"] = user.Text(2);
    out["login_type"] = user.Text(3);
    out["fullname"] = user.Text(4);
    out["player_name"] = user.Text(5);
    out["phone"] = user.Text(6);
    // Read now, while the row is still open, but written further down, where its number type
    // depends on the kind.
    const std::int64_t memory = user.Int(18);
    const nlohmann::json tail{
        {"profile_pic", user.Text(7)},
        {"referral_code", user.Text(8)},
        {"language", user.Text(9)},
        {"push_notification_status", user.Text(10)},
    };
    const bool emailVerified = user.Int(11) != 0;
    const std::string accountStatus = user.Text(12);
    const nlohmann::json device{
        {"device_token", user.Text(13)},   {"device_type", user.Text(14)},
        {"device_name", user.Text(15)},    {"device_unique_id", user.Text(16)},
        {"processor_type", user.Text(17)}, {"os_version", user.Text(19)},
        {"app_version", user.Text(20)},
    };
    // The row is finished with before the ledger and race queries run; no user column may be read
    // after this.
    user.Reset();

    PutBalances(out, Ledger::Read(tx, userId), Ledger::TotalPrizes(tx, userId), !numbers);
    out.update(tail);
    if (kind == Kind::AutoLogin || kind == Kind::VerifyOtp) {
        out["email_verification_status"] = emailVerified ? "Y" : "N";
    } else {
        out["status"] = accountStatus;
    }
    out["auth_key"] = authKey;
    out.update(device);
    if (kind == Kind::UpdateProfile) {
        out["system_memory"] = memory;
    } else {
        // A double is serialised with a decimal point, so 4096 goes out as 4096.0 here and as 4096
        // for UpdateProfile. The race counts below are doubles for the same effect.
        out["system_memory"] = static_cast<double>(memory);
    }
    if (numbers) {
        const RaceCounts races = CountRaces(tx, userId);
        out["races"] = {{"total", static_cast<double>(races.total)},
                        {"win", static_cast<double>(races.win)},
                        {"lose", static_cast<double>(races.lose)}};
    }
    return out;
}

}  // namespace KorvaneServer::PlayerRecord
