// The database layer: migrations, WAL, foreign keys, the balance checks and rollback.
#include "server/db/Database.h"
#include "server/db/Schema.h"
#include "server/wallet/Ledger.h"
#include "tests/server/ServerFixture.h"

#include <sqlite3.h>

#include <filesystem>

namespace KorvaneServer::Testing {
namespace {

// Tests the database layer on a file in a temporary folder, with no server running. Opening a
// Database brings the file to the latest schema, and writes made in a Transaction last only if
// Commit is called. The results are mostly read back by path, apart from the object under test.
class ServerDatabase : public ::testing::Test {
protected:
    std::string Path() const { return folder.Path() + "/test.db"; }
    TempFolder folder;
};

TEST_F(ServerDatabase, MigratesOnceIntoWalWithForeignKeys) {
    { Database first(Path()); }
    Database db(Path());  // a second start finds nothing to do
    EXPECT_EQ(QueryInt(Path(), "PRAGMA user_version"), Schema::LatestVersion());
    EXPECT_EQ(QueryText(Path(), "PRAGMA journal_mode"), "wal");
    Transaction tx(db);
    // A fresh database has no user 42. The insert goes through the Database's own connection
    // because SQLite enforces foreign keys per connection.
    EXPECT_THROW(
        tx.Db()
            .Prepare("INSERT INTO sessions (key_hash, user_id, created_at) VALUES ('h', 42, 0)")
            .Run(),
        DatabaseError);
}

TEST_F(ServerDatabase, RefusesAFileOfANewerServer) {
    { Database db(Path()); }
    sqlite3* raw = nullptr;
    sqlite3_open(Path().c_str(), &raw);
    // Sets a version above the latest known one directly through SQLite, and closes the handle
    // before the file is opened again.
    sqlite3_exec(raw, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    EXPECT_THROW(Database db(Path()), DatabaseError);
}

TEST_F(ServerDatabase, ABalanceCannotGoNegativeAndAFailedUnitLeavesNothing) {
    Database db(Path());
    {
        Transaction tx(db);
        tx.Db()
            .Prepare(
                "INSERT INTO users (phone, fullname, player_name, email, referral_code, "
                "support_token, created_at) VALUES ('9000000000', 'A', 'a', 'a@b.in', 'KV1', 't', "
                "0)")
            .Run();
        EXPECT_EQ(Ledger::Apply(tx, 1, "DEPOSIT", "order:1", {500, 0, 0}, "in", 0),
                  Ledger::Result::Applied);
        EXPECT_EQ(Ledger::Apply(tx, 1, "DEPOSIT", "order:1", {500, 0, 0}, "in", 0),
                  Ledger::Result::Duplicate);
        // The balance is 500, so 501 is one paisa too much. This and the repeated order:1 are
        // reported as results, not exceptions, and the transaction can go on.
        EXPECT_EQ(Ledger::Apply(tx, 1, "ENTRY", "race:1", {-501, 0, 0}, "out", 0),
                  Ledger::Result::Insufficient);
        // Goes around the Ledger to show that the table itself refuses a negative balance.
        EXPECT_THROW(tx.Db().Prepare("UPDATE users SET deposit_paise = -1 WHERE id = 1").Run(),
                     DatabaseError);
        tx.Commit();
    }
    {
        Transaction tx(db);
        Ledger::Apply(tx, 1, "DEPOSIT", "order:2", {700, 0, 0}, "in", 0);
        // Ends without Commit(), as when a rule throws halfway.
    }
    // Still 500 and not 1200, and one ledger row: the duplicate, the refused entry and the
    // uncommitted deposit left no trace.
    EXPECT_EQ(QueryInt(Path(), "SELECT deposit_paise FROM users WHERE id = 1"), 500);
    EXPECT_EQ(QueryInt(Path(), "SELECT COUNT(*) FROM ledger"), 1);
    // The 1000 is made up of all 200 of the bonus, all 300 of the deposit and 500 of the 900
    // winnings.
    const Movement charge = Ledger::SplitCharge({300, 900, 200}, 1000);
    EXPECT_EQ(charge.bonus, -200);
    EXPECT_EQ(charge.deposit, -300);
    EXPECT_EQ(charge.winning, -500);
}

TEST_F(ServerDatabase, ACheckpointMovesTheLogIntoTheFileWhileTheServerRuns) {
    Database db(Path());
    {
        Transaction tx(db);
        for (int i = 0; i < 200; ++i)
            tx.Db()
                .Prepare(
                    "INSERT INTO otp_events (purpose, target, kind, at) VALUES "
                    "('PHONE', ?1, 'SENT', 0)")
                .Bind(std::string(1000, 'x'))
                .Run();
        tx.Commit();
    }
    const auto before = std::filesystem::file_size(Path());
    // The size has to be compared while db is open, since closing the last connection makes SQLite
    // empty the log by itself. The rows hold 200,000 bytes of text; asking for 150,000 leaves some
    // slack.
    db.Checkpoint();
    // The rows are in the database file itself, not only in its log.
    EXPECT_GT(std::filesystem::file_size(Path()), before + 150 * 1000);
}

}  // namespace
}  // namespace KorvaneServer::Testing
