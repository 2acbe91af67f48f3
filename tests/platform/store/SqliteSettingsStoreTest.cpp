/*
 * Exercises the SQLite settings store from two sides: through its own getters and setters, and
 * through raw SQL, file modes and file bytes. Tests work in a temporary folder of their own, and
 * where persistence matters the first store is dropped before the next open, so values must come
 * from the file. A parameterised suite puts damaged and foreign files through one common set of
 * checks. Two further tests cover installing the store as the process-wide current one; their
 * fixture restores the data folder path and unsets the current store.
 */
#include "platform/store/SqliteSettingsStore.h"

#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/DataFolder.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/OpenSettingsStore.h"
#include "tests/platform/store/RawDb.h"
#include "tests/platform/store/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::SqliteSettingsStore;
using platform::testing::RawDb;
using platform::testing::TempFolder;

// Compared as text with what SQLite keeps in sqlite_schema, so even a change of spacing here fails
// the schema test. Two of the foreign-file makers also start from it, so that their files differ
// from a real store in one respect only.
constexpr const char* PREFS_SQL =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL "
    "CHECK(kind IN ('int','float','string')), value)";

class SqliteSettingsStoreTest : public ::testing::Test {
protected:
    std::shared_ptr<SqliteSettingsStore> Open() { return SqliteSettingsStore::Open(folder.Path()); }
    fs::path File() const { return folder / SqliteSettingsStore::FILE_NAME; }

    // Stores held in a test body are destroyed before the fixture, so the database is closed by
    // the time this folder is deleted.
    TempFolder folder;
};

TEST_F(SqliteSettingsStoreTest, ValuesSurviveReopening) {
    {
        // The inner block ends this store's life before the second open. The key that is set and
        // then deleted shows that a deletion persists as well as a write.
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("CURRENT_LANGUAGE", 1);
        store->SetFloat("Win_BATTLE", 12);
        store->SetString("Sedan", "#FF0000FF");
        store->SetString("mOrderId", "o-1");
        store->DeleteKey("mOrderId");
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("CURRENT_LANGUAGE", -1), 1);
    EXPECT_EQ(store->GetFloat("Win_BATTLE"), 12.0f);
    EXPECT_EQ(store->GetString("Sedan"), "#FF0000FF");
    EXPECT_FALSE(store->HasKey("mOrderId"));
}

TEST_F(SqliteSettingsStoreTest, TheFileIsOneInspectablePrefsTable) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("CURRENT_LANGUAGE", -1);
    store->SetFloat("RACE_TIMER", 120.5f);
    store->SetString("USER_FULL_NAME", "Asha Rao");
    store->SetInt("Win_BATTLE", 3);

    // Read while the store is open, through the write-ahead log, as the sqlite3 tool would.
    RawDb raw(File());
    // The text primary key gets an automatic index whose sql column is NULL; the filter drops that
    // row, leaving just what was explicitly created.
    EXPECT_EQ(raw.Rows("SELECT type, name, sql FROM sqlite_schema WHERE sql IS NOT NULL"),
              (std::vector<std::vector<std::string>>{{"table", "prefs", PREFS_SQL}}));
    EXPECT_EQ(raw.Rows("SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
              (std::vector<std::vector<std::string>>{
                  {"CURRENT_LANGUAGE", "int", "integer", "-1"},
                  {"RACE_TIMER", "float", "real", "120.5"},
                  {"USER_FULL_NAME", "string", "text", "Asha Rao"},
                  {"Win_BATTLE", "int", "integer", "3"},
              }));
    // WAL mode is recorded in the database file itself, which is why a separate connection reports
    // it.
    EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
}

TEST_F(SqliteSettingsStoreTest, RowsWrittenByHandAreReadWhenTheyFitTheirKind) {
    // Opening and closing once creates the real table, so the hand-written rows have to pass its
    // CHECK on kind.
    Open().reset();
    {
        RawDb raw(File());
        // The value column has no declared type, so SQLite converts nothing on insert: '12' stays
        // text and 7 stays an integer. 4294967296 is 2^32, which would become 0 if cut to 32 bits,
        // and 1e300 is far beyond the largest float.
        raw.Exec(
            "INSERT INTO prefs VALUES ('MUSIC','int',0), ('WALLET_BALANCE','float',250),"
            "('PLAYER_NAME','string','Ravi'), ('TOO_BIG','int',4294967296),"
            "('TEXT_INT','int','12'), ('REAL_INT','int',1.5), ('TEXT_FLOAT','float','1.5'),"
            "('HUGE_FLOAT','float',1e300), ('INT_STRING','string',7), ('NULL_INT','int',NULL)");
    }
    auto store = Open();
    ASSERT_NE(store, nullptr);
    // The default differs from the stored 0, so a row that was not found would show up as 1.
    EXPECT_EQ(store->GetInt("MUSIC", 1), 0);
    EXPECT_EQ(store->GetFloat("WALLET_BALANCE"), 250.0f);  // an integer is a fine float
    EXPECT_EQ(store->GetString("PLAYER_NAME"), "Ravi");
    // A stored value that does not fit its kind reads as the default, never truncated.
    EXPECT_EQ(store->GetInt("TOO_BIG", -7), -7);
    EXPECT_EQ(store->GetInt("TEXT_INT", -7), -7);
    EXPECT_EQ(store->GetInt("REAL_INT", -7), -7);
    EXPECT_EQ(store->GetFloat("TEXT_FLOAT", -7), -7.0f);
    EXPECT_EQ(store->GetFloat("HUGE_FLOAT", -7), -7.0f);
    EXPECT_EQ(store->GetString("INT_STRING", "d"), "d");
    EXPECT_EQ(store->GetInt("NULL_INT", -7), -7);
}

TEST_F(SqliteSettingsStoreTest, ANotANumberIsRefusedWithALogLineAndTheOldValueStays) {
    platform::ScopedLogCapture logs;
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetFloat("RACE_TIMER", 90);
    // SQLite turns a bound NaN into NULL, so without the refusal the old 90 would be lost.
    store->SetFloat("RACE_TIMER", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store->GetFloat("RACE_TIMER"), 90.0f);
    EXPECT_EQ(logs->Count("RACE_TIMER"), 1u);
}

TEST_F(SqliteSettingsStoreTest, FilesAreOwnerOnlyWhateverTheUmask) {
    // A mask of 0 removes no permission bits, so the modes seen below are those the store itself
    // brings about. The mask belongs to the whole process, hence the restore at the end.
    const mode_t old = ::umask(0);
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        // The write makes sure there is log activity, and the modes are checked while the store is
        // open because SQLite normally removes the -wal and -shm files on the last close. A
        // missing file also fails the check, since Mode gives -1 for it.
        store->SetString("USER_EMAIL_ADDRESS", "a@b.in");
        for (const char* suffix : {"", "-wal", "-shm"})
            EXPECT_EQ(TempFolder::Mode(File().string() + suffix), 0600) << suffix;
    }
    ::umask(old);
}

TEST_F(SqliteSettingsStoreTest, AnExistingFileWithALooseModeIsTightened) {
    Open().reset();
    ASSERT_EQ(::chmod(File().c_str(), 0644), 0);
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(TempFolder::Mode(File()), 0600);
}

class OpenSettingsStoreTest : public ::testing::Test {
protected:
    // Runs even after a failed ASSERT, and before the members are destroyed, so the global path
    // and current store no longer refer to the temporary folder when it is removed.
    void TearDown() override {
        platform::DataFolder::SetPath(saved);
        platform::SettingsStore::SetCurrent(nullptr);
    }
    TempFolder folder;
    // Initialised when the fixture is built, before a test body can call SetPath, so it holds the
    // path from before the test.
    fs::path saved = platform::DataFolder::Path();
};

TEST_F(OpenSettingsStoreTest, InstallsTheStoreInAnOwnerOnlyDataFolder) {
    // This subfolder does not exist yet, so a successful open has to create it, with mode 0700.
    platform::DataFolder::SetPath(folder / "korvane");
    ASSERT_TRUE(platform::OpenSettingsStore());
    EXPECT_EQ(TempFolder::Mode(folder / "korvane"), 0700);
    platform::SettingsStore::Current().SetInt("CURRENT_AVATAR", 4);
    platform::SettingsStore::SetCurrent(nullptr);
    auto reopened = SqliteSettingsStore::Open(folder / "korvane");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("CURRENT_AVATAR"), 4);
}

TEST_F(OpenSettingsStoreTest, AnUnusableDataFolderKeepsTheMemoryStore) {
    platform::ScopedLogCapture logs;
    auto memory = std::make_shared<platform::MemorySettingsStore>();
    platform::SettingsStore::SetCurrent(memory);
    // A path below a plain file cannot be created by anyone, root included, whereas a folder
    // closed by permission bits would not stop root.
    TempFolder::Write(folder / "plain-file", "x");
    platform::DataFolder::SetPath(folder / "plain-file" / "korvane");
    EXPECT_FALSE(platform::OpenSettingsStore());
    EXPECT_EQ(&platform::SettingsStore::Current(), memory.get());
    EXPECT_TRUE(logs->Contains("in memory"));
}

// Damaged or foreign files: each is logged once, kept aside byte for byte, and replaced by an
// empty store that works and stays quiet on the next open.
struct DamagedFile {
    // Also becomes the last part of the test's name, so it must be unique within the suite and use
    // only characters googletest accepts there.
    const char* name;
    // Must leave a non-empty file at exactly this path and keep no connection to it open; the test
    // then snapshots its bytes.
    void (*make)(const fs::path& file);
};

// Found by googletest through argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const DamagedFile& value, std::ostream* out) {
    *out << value.name;
}

// 60 values of 500 bytes make about 30,000 bytes, enough to span several pages. The store closes
// on return, when SQLite normally folds the log back into the main file, so the callers damage a
// file that holds the rows.
void WriteStoreWithRows(const fs::path& file) {
    auto store = SqliteSettingsStore::Open(file.parent_path());
    for (int i = 0; i < 60; ++i)
        store->SetString("KEY_" + std::to_string(i),
                         std::string(500, static_cast<char>('a' + i % 26)));
}

// A xorshift generator with a fixed seed gives the same bytes on every run. The seed must not be
// 0, because the generator would then yield only zeros.
void Garbage(const fs::path& file) {
    std::string bytes(8192, '\0');
    uint32_t x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    TempFolder::Write(file, bytes);
}

void BrokenHeader(const fs::path& file) {
    WriteStoreWithRows(file);
    std::string bytes = TempFolder::Read(file);
    // An SQLite file starts with a 16-byte signature. The replacement is also 16 characters long,
    // so everything after it keeps its place and only the signature is wrong.
    bytes.replace(0, 16, "Korvane settings");
    TempFolder::Write(file, bytes);
}

void TruncatedToHalf(const fs::path& file) {
    WriteStoreWithRows(file);
    // The signature survives here, but pages that the database refers to are gone.
    fs::resize_file(file, fs::file_size(file) / 2);
}

void CutInsideTheHeader(const fs::path& file) {
    WriteStoreWithRows(file);
    // Longer than the 16-byte signature but shorter than SQLite's 100-byte header.
    fs::resize_file(file, 60);
}

void ForeignSchema(const fs::path& file) {
    RawDb(file).Exec("CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT)");
}

// The table name matches but the columns do not. The key 'a' is the one the test later expects to
// be absent from the replacement store.
void PrefsOfAnotherShape(const fs::path& file) {
    RawDb(file).Exec("CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES ('a', 1)");
}

void OursWithAnExtraTable(const fs::path& file) {
    RawDb(file).Exec(std::string(PREFS_SQL) + "; CREATE TABLE extra(x)");
}

// The schema is exactly ours; only the application id in the file header tells the two apart.
void AnotherProgramsId(const fs::path& file) {
    RawDb(file).Exec(std::string(PREFS_SQL) + "; PRAGMA application_id = 1234");
}

class DamagedSettingsFile : public SqliteSettingsStoreTest,
                            public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedSettingsFile, IsLoggedOnceKeptAsideAndReplacedByAnEmptyStore) {
    GetParam().make(File());
    const std::string original = TempFolder::Read(File());
    ASSERT_FALSE(original.empty());

    // Capture starts after the file is made, because some makers open a store themselves and only
    // the lines of the open under test are to be counted.
    platform::ScopedLogCapture logs;
    auto store = Open();
    ASSERT_NE(store, nullptr);
    const auto lines = logs->Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, platform::LogLevel::Error);
    EXPECT_NE(lines[0].text.find("kept as settings.db.corrupt-"), std::string::npos)
        << lines[0].text;

    std::vector<fs::path> aside;
    // The end of the kept file's name is not fixed, so the folder is searched by prefix; rfind
    // with position 0 matches only at the start of the name.
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        if (entry.path().filename().string().rfind("settings.db.corrupt-", 0) == 0)
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TempFolder::Read(aside[0]), original);
    EXPECT_EQ(TempFolder::Mode(File()), 0600);

    EXPECT_FALSE(store->HasKey("a"));
    store->SetInt("LOGIN", 1);
    store.reset();
    logs->Clear();
    store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("LOGIN"), 1);
    EXPECT_TRUE(logs->Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettingsFile,
    ::testing::Values(DamagedFile{"Garbage", Garbage}, DamagedFile{"BrokenHeader", BrokenHeader},
                      DamagedFile{"TruncatedToHalf", TruncatedToHalf},
                      DamagedFile{"CutInsideTheHeader", CutInsideTheHeader},
                      DamagedFile{"ForeignSchema", ForeignSchema},
                      DamagedFile{"PrefsOfAnotherShape", PrefsOfAnotherShape},
                      DamagedFile{"OursWithAnExtraTable", OursWithAnExtraTable},
                      DamagedFile{"AnotherProgramsId", AnotherProgramsId}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteSettingsStoreTest, TwoDamagedFilesInARowAreBothKept) {
    platform::ScopedLogCapture logs;
    Garbage(File());
    Open().reset();
    // The second damaged file must get a different name from the first, or it would replace it and
    // the count would be 1.
    TempFolder::Write(File(), "not a database either, but longer than a header would be...");
    Open().reset();
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        aside += entry.path().filename().string().rfind("settings.db.corrupt-", 0) == 0;
    EXPECT_EQ(aside, 2);
    EXPECT_EQ(logs->Count("kept as"), 2u);
}

TEST_F(SqliteSettingsStoreTest, ADirectoryInThePlaceOfTheFileIsMovedAside) {
    platform::ScopedLogCapture logs;
    fs::create_directory(File());
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetInt("LOGIN", 1);
    EXPECT_EQ(store->GetInt("LOGIN"), 1);
    EXPECT_EQ(logs->Count("not a regular file"), 1u);
}

// SQLite reads a zero-length file as an empty database, so nothing may be logged.
TEST_F(SqliteSettingsStoreTest, AnEmptyFileIsAFreshStoreAndNotDamage) {
    platform::ScopedLogCapture logs;
    TempFolder::Write(File(), "");
    auto store = Open();
    ASSERT_NE(store, nullptr);
    store->SetString("PLAYER_NAME", "p");
    EXPECT_EQ(store->GetString("PLAYER_NAME"), "p");
    EXPECT_TRUE(logs->Lines().empty());
}

}  // namespace
