#pragma once
// The settings store on disk: one SQLite file (settings.db) in the data folder, readable with
// the sqlite3 tool:
//   prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK(kind IN (...)), value)
// ints are stored as INTEGER, floats as REAL, strings as TEXT; keys are case-sensitive.
// Every set is one committed transaction in write-ahead-log mode, so a killed process leaves
// each key with its old or its new whole value. A write that fails is logged; nothing throws.
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"

#include <filesystem>
#include <memory>

namespace platform {

class SqliteSettingsStore : public SettingsStore {
public:
    static constexpr const char* FILE_NAME = "settings.db";

    /// Opens (or creates) settings.db in `folder`. A damaged file is logged once, moved aside
    /// and replaced by an empty store; nullptr (logged) when no file can be used there.
    static std::shared_ptr<SqliteSettingsStore> Open(
        const std::filesystem::path& folder, Durability durability = Durability::ProcessCrash);

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    bool HasKey(std::string_view key) const override;
    std::optional<SettingKind> KindOf(std::string_view key) const override;

    const std::filesystem::path& File() const { return db->File(); }

private:
    /// The statements that write one kind. The kind is a literal in their text, so SQLite folds
    /// the table's CHECK away instead of evaluating the IN list on every write (which costs
    /// several times the write itself).
    struct Writer {
        SqliteStatement update;
        SqliteStatement insert;
        explicit operator bool() const { return update && insert; }
    };

    explicit SqliteSettingsStore(std::unique_ptr<SqliteDatabase> db);
    Writer MakeWriter(const char* kind) const;
    /// Steps the selection of `key`; true when its row is there to read.
    bool Select(std::string_view key) const;
    template <typename Bind>
    void Write(std::string_view key, const Writer& writer, Bind bindValue);
    template <typename Bind>
    int Run(const SqliteStatement& statement, std::string_view key, Bind bindValue,
            std::string& error);

    std::unique_ptr<SqliteDatabase> db;
    SqliteStatement select;
    SqliteStatement remove;
    Writer ints;
    Writer floats;
    Writer strings;
};

}  // namespace platform
