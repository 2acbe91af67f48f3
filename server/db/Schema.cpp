#include "server/db/Schema.h"

#include "server/db/Database.h"

#include <array>
#include <string>

namespace KorvaneServer::Schema {
namespace {

// Balances and amounts are integer paise; times are Unix seconds. The CHECKs make a negative
// balance impossible whatever a rule does; the partial unique index makes every ledger movement
// that carries a reference happen at most once (a prize per race, a credit per payment order).
constexpr const char* MIGRATION_1 = R"sql(
CREATE TABLE users (
    id INTEGER PRIMARY KEY,
    phone TEXT NOT NULL UNIQUE,
    fullname TEXT NOT NULL,
    player_name TEXT NOT NULL,
    email TEXT NOT NULL,
    email_verified INTEGER NOT NULL DEFAULT 0,
    phone_verified INTEGER NOT NULL DEFAULT 0,
    referral_code TEXT NOT NULL UNIQUE,
    referred_by INTEGER REFERENCES users(id),
    support_token TEXT NOT NULL,
    login_type TEXT NOT NULL DEFAULT 'PHONE',
    social_id TEXT NOT NULL DEFAULT '',
    profile_pic TEXT NOT NULL DEFAULT '',
    language TEXT NOT NULL DEFAULT 'en',
    push_notification_status TEXT NOT NULL DEFAULT 'Y',
    account_status TEXT NOT NULL DEFAULT 'ACTIVE',
    device_token TEXT NOT NULL DEFAULT '',
    device_type TEXT NOT NULL DEFAULT '',
    device_name TEXT NOT NULL DEFAULT '',
    device_model TEXT NOT NULL DEFAULT '',
    os_version TEXT NOT NULL DEFAULT '',
    app_version TEXT NOT NULL DEFAULT '',
    device_unique_id TEXT NOT NULL DEFAULT '',
    processor_type TEXT NOT NULL DEFAULT '',
    system_memory INTEGER NOT NULL DEFAULT 0,
    deposit_paise INTEGER NOT NULL DEFAULT 0 CHECK (deposit_paise >= 0),
    winning_paise INTEGER NOT NULL DEFAULT 0 CHECK (winning_paise >= 0),
    bonus_paise INTEGER NOT NULL DEFAULT 0 CHECK (bonus_paise >= 0),
    created_at INTEGER NOT NULL
);
CREATE TABLE sessions (
    key_hash TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL
);
CREATE INDEX sessions_user ON sessions(user_id);
CREATE TABLE otps (
    id INTEGER PRIMARY KEY,
    purpose TEXT NOT NULL,
    target TEXT NOT NULL,
    code_hash TEXT NOT NULL,
    sent_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL,
    wrong_tries INTEGER NOT NULL DEFAULT 0,
    used INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX otps_target ON otps(purpose, target);
CREATE TABLE ledger (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    kind TEXT NOT NULL,
    d_deposit INTEGER NOT NULL,
    d_winning INTEGER NOT NULL,
    d_bonus INTEGER NOT NULL,
    message TEXT NOT NULL,
    ref TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL
);
CREATE INDEX ledger_user ON ledger(user_id, id);
CREATE UNIQUE INDEX ledger_once ON ledger(user_id, kind, ref) WHERE ref <> '';
CREATE TABLE entry_amounts (
    id INTEGER PRIMARY KEY,
    vehicle_type TEXT NOT NULL,
    title TEXT NOT NULL,
    entry_paise INTEGER NOT NULL CHECK (entry_paise >= 0),
    prize_paise INTEGER NOT NULL CHECK (prize_paise >= 0),
    race_time REAL NOT NULL,
    race_distance REAL NOT NULL,
    sort_order INTEGER NOT NULL,
    active INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE race_requests (
    room_code TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    betting_id INTEGER NOT NULL REFERENCES entry_amounts(id),
    created_at INTEGER NOT NULL
);
CREATE TABLE matchmaking (
    room_code TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    betting_id INTEGER NOT NULL REFERENCES entry_amounts(id),
    mode TEXT NOT NULL,
    track TEXT NOT NULL,
    vehicle_type TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE races (
    id INTEGER PRIMARY KEY,
    room_code TEXT NOT NULL UNIQUE,
    betting_id INTEGER NOT NULL REFERENCES entry_amounts(id),
    race_type TEXT NOT NULL,
    mode TEXT NOT NULL,
    track TEXT NOT NULL,
    vehicle_type TEXT NOT NULL,
    entry_paise INTEGER NOT NULL,
    prize_paise INTEGER NOT NULL,
    state TEXT NOT NULL,
    winner_id INTEGER REFERENCES users(id),
    created_at INTEGER NOT NULL,
    started_at INTEGER,
    last_activity_at INTEGER NOT NULL,
    settled_at INTEGER,
    note TEXT NOT NULL DEFAULT ''
);
CREATE INDEX races_state ON races(state, last_activity_at);
CREATE TABLE race_players (
    race_id INTEGER NOT NULL REFERENCES races(id),
    user_id INTEGER NOT NULL REFERENCES users(id),
    vehicle_model TEXT NOT NULL,
    opponent_hint TEXT NOT NULL DEFAULT '',
    paid_deposit INTEGER NOT NULL DEFAULT 0,
    paid_winning INTEGER NOT NULL DEFAULT 0,
    paid_bonus INTEGER NOT NULL DEFAULT 0,
    report TEXT NOT NULL DEFAULT '',
    end_reason TEXT NOT NULL DEFAULT '',
    reported_at INTEGER,
    prize_paise INTEGER NOT NULL DEFAULT 0,
    joined_at INTEGER NOT NULL,
    PRIMARY KEY (race_id, user_id)
);
CREATE INDEX race_players_user ON race_players(user_id, race_id);
CREATE TABLE private_rooms (
    code TEXT PRIMARY KEY,
    room_code TEXT NOT NULL,
    user_id INTEGER NOT NULL REFERENCES users(id),
    betting_id INTEGER NOT NULL REFERENCES entry_amounts(id),
    mode TEXT NOT NULL,
    track TEXT NOT NULL,
    vehicle_type TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE orders (
    order_id TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    amount_paise INTEGER NOT NULL CHECK (amount_paise > 0),
    token TEXT NOT NULL,
    state TEXT NOT NULL,
    reference_id TEXT NOT NULL DEFAULT '',
    payment_mode TEXT NOT NULL DEFAULT '',
    tx_message TEXT NOT NULL DEFAULT '',
    tx_time TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL,
    settled_at INTEGER
);
CREATE TABLE withdrawals (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    amount_paise INTEGER NOT NULL CHECK (amount_paise > 0),
    mode TEXT NOT NULL,
    destination TEXT NOT NULL,
    ifsc TEXT NOT NULL DEFAULT '',
    state TEXT NOT NULL,
    order_ref TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    settled_at INTEGER
);
CREATE INDEX withdrawals_user ON withdrawals(user_id, id);
CREATE TABLE milestones (
    id INTEGER PRIMARY KEY,
    games_counter INTEGER NOT NULL UNIQUE,
    bonus_paise INTEGER NOT NULL CHECK (bonus_paise >= 0)
);
CREATE TABLE app_config (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE client_logs (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id),
    kind TEXT NOT NULL,
    room_code TEXT NOT NULL DEFAULT '',
    body TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
)sql";

// Lifetime prizes are summed per user on every profile read.
constexpr const char* MIGRATION_2 = R"sql(
CREATE INDEX ledger_user_kind ON ledger(user_id, kind);
)sql";

// Login keys end after a time without use; code sends and wrong tries are kept per target so the
// caps and the lock-out hold across codes.
constexpr const char* MIGRATION_3 = R"sql(
ALTER TABLE sessions ADD COLUMN last_used_at INTEGER NOT NULL DEFAULT 0;
UPDATE sessions SET last_used_at = created_at;
CREATE TABLE otp_events (
    id INTEGER PRIMARY KEY,
    purpose TEXT NOT NULL,
    target TEXT NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('SENT', 'WRONG')),
    at INTEGER NOT NULL
);
CREATE INDEX otp_events_target ON otp_events(purpose, target, kind, at);
)sql";

// An operator's rejection keeps its reason; pending withdrawals are listed by state.
constexpr const char* MIGRATION_4 = R"sql(
ALTER TABLE withdrawals ADD COLUMN reason TEXT NOT NULL DEFAULT '';
CREATE INDEX withdrawals_state ON withdrawals(state, id);
)sql";

// The room service's signed verdict, once per room code; races that a person should look at
// (refunded for want of a result, or whose reports contradict what decided them); the moment
// a race's result opened, from which the settlement time runs.
constexpr const char* MIGRATION_5 = R"sql(
CREATE TABLE room_reports (
    room_code TEXT PRIMARY KEY,
    room_id TEXT NOT NULL,
    player_a INTEGER NOT NULL,
    player_b INTEGER NOT NULL,
    winner_id INTEGER,
    decided_by TEXT NOT NULL,
    report TEXT NOT NULL,
    received_at INTEGER NOT NULL
);
ALTER TABLE races ADD COLUMN review TEXT NOT NULL DEFAULT '';
ALTER TABLE races ADD COLUMN result_opened_at INTEGER;
CREATE INDEX races_review ON races(id) WHERE review <> '';
)sql";

// The position is the version: the script at index 0 leads from version 0 to 1, the one at index 4
// from 4 to 5. New scripts therefore go at the end, and one that databases have already run must
// not be edited, moved or removed, since those files would not run it again. The size is raised
// along with the list: too small does not compile, too large leaves a null entry at the end.
constexpr std::array<const char*, 5> MIGRATIONS{MIGRATION_1, MIGRATION_2, MIGRATION_3, MIGRATION_4,
                                                MIGRATION_5};

// Runs while the Database is still being constructed, when no other thread can reach it, so the
// statement is prepared without a Transaction.
int CurrentVersion(Database& db) {
    Statement& version = db.Prepare("PRAGMA user_version");
    // Without a row the version counts as 0, the same as for a new file, and Migrate would begin
    // with the first script.
    const int value = version.Step() ? static_cast<int>(version.Int(0)) : 0;
    // The statement stays in the cache of the Database after this function returns. Resetting it
    // ends its read, which would otherwise remain open while the scripts change the tables.
    version.Reset();
    return value;
}

}  // namespace

// Taken from the list itself, so adding a script raises the version without a second number to
// keep in step. With five scripts it is 5.
int LatestVersion() {
    return static_cast<int>(MIGRATIONS.size());
}

// A file at version 3 runs the scripts at index 3 and 4 and ends at 5. A new file runs all five,
// and one already at 5 runs none, so calling this on every start costs a single read.
void Migrate(Database& db) {
    const int current = CurrentVersion(db);
    // Without this check the loop would simply not run, and the server would go on to work with a
    // layout it does not know. The exception leaves through the Database constructor, so no
    // Database object comes into being.
    if (current > LatestVersion()) {
        throw DatabaseError("the database was written by a newer server (schema version " +
                            std::to_string(current) + ")");
    }
    // One transaction per script, not one for all: if the script at index 4 fails, the file stays
    // at version 4 with the earlier ones committed, and the next start resumes there.
    for (int version = current; version < LatestVersion(); ++version) {
        // IMMEDIATE takes the write lock at once, so another writer is met here, after the busy
        // time-out, and not halfway through a script. It stands outside the try because a BEGIN
        // that fails leaves nothing to roll back.
        db.Exec("BEGIN IMMEDIATE");
        try {
            // SQLite runs the statements of the script one after another and stops at the first
            // error. A script must not contain BEGIN or COMMIT of its own, as it is already inside
            // a transaction. It also meets existing rows: a column added as NOT NULL needs a
            // default, and migration 3 then fills its new column from created_at.
            db.Exec(MIGRATIONS[static_cast<std::size_t>(version)]);
            db.Exec(("PRAGMA user_version=" + std::to_string(version + 1)).c_str());
            db.Exec("COMMIT");
        } catch (...) {
            // Reached when the script, the version change or the COMMIT fails.
            db.Exec("ROLLBACK");
            // Passing the error on matters: the Database constructor catches it, drops the cached
            // statements, closes the connection and throws again, so the server never gets a
            // Database whose tables are behind its code.
            throw;
        }
    }
}

}  // namespace KorvaneServer::Schema
