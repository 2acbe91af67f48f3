/*
 * Serves typed settings from one SQLite table through statements prepared once and reused for the
 * life of the store. Reads share a single SELECT and then check the row's kind and storage type
 * before converting. Writes go through Write, which takes the pair of statements for the kind and
 * a small function that binds the value. As the statements are shared members, a call has to
 * finish with one before the next call uses it.
 */
#include "platform/store/SqliteSettingsStore.h"

#include "platform/engine/Log.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>

namespace platform {
namespace {

// The CREATE text is compared character by character with the one stored in the file. Changing
// even a space here makes existing files count as damaged, and they are moved aside at the next
// start.
constexpr SqliteSchema SCHEMA{
    "settings store",
    0x4B565354,  // "KVST"
    "prefs",
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL "
    "CHECK(kind IN ('int','float','string')), value)",
};

// The getters rely on this column order: kind is column 0 and value is column 1.
constexpr std::string_view SELECT_SQL = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr std::string_view DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";

constexpr const char* INT_KIND = "int";
constexpr const char* FLOAT_KIND = "float";
constexpr const char* STRING_KIND = "string";

}  // namespace

std::shared_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::filesystem::path& folder,
                                                               Durability durability) {
    std::unique_ptr<SqliteDatabase> db =
        SqliteDatabase::Open(folder / FILE_NAME, SCHEMA, durability);
    if (!db) return nullptr;
    std::shared_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(std::move(db)));
    // A statement that could not be prepared tests false, so checking here lets the other methods
    // use theirs without a test. A Writer needs both of its statements.
    if (!store->select || !store->remove || !store->ints || !store->floats || !store->strings) {
        Log::Error("settings store: cannot prepare its statements: {}", store->db->LastError());
        return nullptr;
    }
    return store;
}

// Members are built in the order the class declares them, so db must stay declared first: the
// statements need its handle. Destruction runs the other way and finalizes them before the
// connection closes.
SqliteSettingsStore::SqliteSettingsStore(std::unique_ptr<SqliteDatabase> database)
    : db(std::move(database)),
      select(db->Handle(), SELECT_SQL),
      remove(db->Handle(), DELETE_SQL),
      ints(MakeWriter(INT_KIND)),
      floats(MakeWriter(FLOAT_KIND)),
      strings(MakeWriter(STRING_KIND)) {}

SqliteSettingsStore::Writer SqliteSettingsStore::MakeWriter(const char* kind) const {
    // `kind` is one of our three constants; key and value are always bound.
    const std::string literal = std::string("'") + kind + "'";
    // In both statements the key is ?1 and the value is ?2, so one bind function fits either. The
    // UPDATE also sets the kind, which lets SetString replace a key that held an int.
    return {SqliteStatement(db->Handle(),
                            "UPDATE prefs SET kind = " + literal + ", value = ?2 WHERE key = ?1"),
            SqliteStatement(db->Handle(),
                            "INSERT INTO prefs(key, kind, value) VALUES(?1, " + literal + ", ?2)")};
}

// On true the row stays current in select, and the caller reads its columns before the statement
// is reset. A missing key is normal and not logged; a failed bind is reported as SQLITE_TOOBIG.
bool SqliteSettingsStore::Select(std::string_view key) const {
    const int rc = select.BindText(1, key) ? select.Step() : SQLITE_TOOBIG;
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Log::Error("settings store: cannot read {}: {}", key, db->LastError());
    return false;
}

// A row whose stored value does not fit its kind (edited by hand) reads as missing, like one of
// another kind.
int SqliteSettingsStore::GetInt(std::string_view key, int defaultValue) const {
    SqliteStatement::Use use(select);
    if (!Select(key) || !select.ColumnIs(0, INT_KIND) || select.ColumnType(1) != SQLITE_INTEGER)
        return defaultValue;
    const int64_t value = select.ColumnInt(1);
    // SQLite integers have 64 bits: a stored 3000000000 is above INT_MAX, so the default is
    // returned rather than a wrapped number.
    return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : defaultValue;
}

float SqliteSettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    SqliteStatement::Use use(select);
    if (!Select(key) || !select.ColumnIs(0, FLOAT_KIND)) return defaultValue;
    const int type = select.ColumnType(1);
    // An integer is accepted as well, so a value typed by hand as 5 reads as 5.0.
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return defaultValue;
    const double value = select.ColumnDouble(1);
    // A finite double beyond the float range, such as 1e300, has no defined conversion to float.
    // Infinity has one and passes through.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return defaultValue;
    return static_cast<float>(value);
}

std::string SqliteSettingsStore::GetString(std::string_view key,
                                           std::string_view defaultValue) const {
    SqliteStatement::Use use(select);
    if (!Select(key) || !select.ColumnIs(0, STRING_KIND) || select.ColumnType(1) != SQLITE_TEXT)
        return std::string(defaultValue);
    return select.ColumnText(1);
}

template <typename Bind>
int SqliteSettingsStore::Run(const SqliteStatement& statement, std::string_view key, Bind bindValue,
                             std::string& error) {
    SqliteStatement::Use use(statement);
    // The value is not bound when the key already failed, and the statement is not stepped with a
    // parameter missing.
    if (!statement.BindText(1, key) || !bindValue(statement)) {
        error = "the key or value is too long";
        return SQLITE_TOOBIG;
    }
    const int rc = statement.Step();
    if (rc != SQLITE_DONE) error = db->LastError();
    return rc;
}

template <typename Bind>
void SqliteSettingsStore::Write(std::string_view key, const Writer& writer, Bind bindValue) {
    // Most sets change a key that is there: one UPDATE. A new key takes an INSERT after it.
    std::string error;
    int rc = Run(writer.update, key, bindValue, error);
    // An UPDATE that matches no row still ends in SQLITE_DONE, so the change count tells a new key
    // from an old one. For a new key the count is 0 and the INSERT follows; a failed UPDATE skips
    // the INSERT and goes to the log.
    if (rc == SQLITE_DONE && sqlite3_changes(db->Handle()) == 0) {
        rc = Run(writer.insert, key, bindValue, error);
        // Another connection (the sqlite3 tool) may have added the key in between.
        if ((rc & 0xff) == SQLITE_CONSTRAINT) rc = Run(writer.update, key, bindValue, error);
    }
    if (rc != SQLITE_DONE) Log::Error("settings store: cannot store {}: {}", key, error);
}

void SqliteSettingsStore::SetInt(std::string_view key, int value) {
    Write(key, ints, [&](const SqliteStatement& s) { return s.BindInt(2, value); });
}

void SqliteSettingsStore::SetFloat(std::string_view key, float value) {
    // SQLite stores a NaN as NULL, which would read back as the default: refuse it instead.
    if (std::isnan(value)) {
        Log::Error("settings store: not storing {}: the value is not a number", key);
        return;
    }
    // Widening a float to double is exact, so GetFloat narrows it back to the same value.
    Write(key, floats, [&](const SqliteStatement& s) { return s.BindDouble(2, value); });
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, strings, [&](const SqliteStatement& s) { return s.BindText(2, value); });
}

// Deleting a missing key also ends in SQLITE_DONE, so it passes without a log line.
void SqliteSettingsStore::DeleteKey(std::string_view key) {
    SqliteStatement::Use use(remove);
    const bool bound = remove.BindText(1, key);
    if (!bound || remove.Step() != SQLITE_DONE)
        Log::Error("settings store: cannot delete {}: {}", key,
                   bound ? db->LastError() : "the key is too long");
}

bool SqliteSettingsStore::HasKey(std::string_view key) const {
    SqliteStatement::Use use(select);
    // Looks for the row alone: a key whose value does not fit its kind is present here, though its
    // getter returns the default.
    return Select(key);
}

std::optional<SettingKind> SqliteSettingsStore::KindOf(std::string_view key) const {
    SqliteStatement::Use use(select);
    if (!Select(key)) return std::nullopt;
    if (select.ColumnIs(0, INT_KIND)) return SettingKind::Int;
    if (select.ColumnIs(0, FLOAT_KIND)) return SettingKind::Float;
    // The table's CHECK admits three kinds, so what is neither int nor float is a string.
    return SettingKind::String;
}

}  // namespace platform
