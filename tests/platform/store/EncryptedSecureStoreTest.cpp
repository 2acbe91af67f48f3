/*
 * Checks the encrypted store from both sides: through its own Get and Set, and through the files
 * it leaves on disk. The usual pattern is to write with one store, close it, change the key file
 * or the database, then open a second store on the same folder. Values that can't be authenticated
 * must read as missing, and a damaged key file or database must be moved aside instead of blocking
 * the open. Log lines are counted as well, so each problem is reported once.
 */
#include "platform/store/EncryptedSecureStore.h"

#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/DataFolder.h"
#include "platform/store/MemorySecureStore.h"
#include "platform/store/OpenSecureStore.h"
#include "tests/platform/store/RawDb.h"
#include "tests/platform/store/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using platform::EncryptedSecureStore;
using platform::testing::RawDb;
using platform::testing::TempFolder;

// Long and distinctive enough to be searched for in the raw bytes of the store's files.
constexpr const char* SECRET = "k3y-9f8e7d6c5b4a-login";

class EncryptedSecureStoreTest : public ::testing::Test {
protected:
    // Each call opens a new instance on the same folder, so closing one and calling again acts as
    // a restart.
    std::shared_ptr<EncryptedSecureStore> Open() {
        return EncryptedSecureStore::Open(folder.Path());
    }
    fs::path KeyFile() const { return folder / EncryptedSecureStore::KEY_FILE_NAME; }
    fs::path DbFile() const { return folder / EncryptedSecureStore::FILE_NAME; }
    // Counts names that begin with the prefix: rfind with position 0 can only match at the start,
    // and each match adds 1.
    int CountFiles(const std::string& prefix) const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            n += entry.path().filename().string().rfind(prefix, 0) == 0;
        return n;
    }

    TempFolder folder;
};

TEST_F(EncryptedSecureStoreTest, ValuesRoundTripAndDelete) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Get("AUTHKEY"), std::nullopt);
    // The third value has a zero byte first, so its length of 10 is given explicitly; without it
    // the string would end up empty.
    const std::string values[] = {SECRET, "", std::string("\0\x01\xff binary", 10),
                                  std::string(70'000, 's')};
    for (const std::string& value : values) {
        ASSERT_TRUE(store->Set("AUTHKEY", value));
        EXPECT_EQ(store->Get("AUTHKEY"), value);
    }
    // Keys that differ only in case are separate entries, so deleting the upper-case one must
    // leave this one.
    ASSERT_TRUE(store->Set("authkey", "other case"));
    store->Delete("AUTHKEY");
    store->Delete("never-written");
    EXPECT_EQ(store->Get("AUTHKEY"), std::nullopt);
    EXPECT_EQ(store->Get("authkey"), "other case");
}

TEST_F(EncryptedSecureStoreTest, ASecondInstanceWithTheSameKeyFileReadsTheValuesBack) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->Set("AUTHKEY", SECRET));
        ASSERT_TRUE(store->Set("DEVICE_TOKEN", "token-1"));
    }
    platform::ScopedLogCapture logs;
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Get("AUTHKEY"), SECRET);
    EXPECT_EQ(store->Get("DEVICE_TOKEN"), "token-1");
    // An ordinary reopen is silent, which lets the later tests treat any line as a sign of
    // trouble.
    EXPECT_TRUE(logs->Lines().empty());
}

TEST_F(EncryptedSecureStoreTest, NoFileHoldsAValueInPlainText) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->Set("AUTHKEY", SECRET));
    // The second value begins with the first, so one search finds either of them, including an old
    // copy left behind by the overwrite.
    ASSERT_TRUE(store->Set("AUTHKEY", std::string(SECRET) + "-2"));
    auto scan = [&] {
        int files = 0;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            ++files;
            EXPECT_EQ(TempFolder::Read(entry.path()).find(SECRET), std::string::npos)
                << entry.path();
        }
        return files;
    };
    EXPECT_GE(scan(), 3);  // the key file, the database and its log while open
    // Closing may fold the log into the database, so the files are scanned again and only two are
    // required.
    store.reset();
    EXPECT_GE(scan(), 2);
    EXPECT_FALSE(fs::exists(folder / "settings.db"));
}

// Writes the same value twice and compares the stored rows. A nonce used again with the same key
// would give the same ciphertext, and so reveal that the value had not changed.
TEST_F(EncryptedSecureStoreTest, EachWriteSealsWithAFreshNonce) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    const std::string query = "SELECT nonce, ciphertext, tag FROM secrets WHERE key = 'AUTHKEY'";
    ASSERT_TRUE(store->Set("AUTHKEY", SECRET));
    const auto first = RawDb(DbFile()).Blobs(query);
    ASSERT_TRUE(store->Set("AUTHKEY", SECRET));
    const auto second = RawDb(DbFile()).Blobs(query);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    // The blobs come in the order of the query: 0 is the nonce of 12 bytes, 1 the ciphertext, 2
    // the tag of 16 bytes.
    EXPECT_EQ(first[0].size(), 12u);
    EXPECT_EQ(first[2].size(), 16u);
    EXPECT_NE(first[0], second[0]);
    EXPECT_NE(first[1], second[1]);
}

TEST_F(EncryptedSecureStoreTest, FilesAreOwnerOnlyAndTheKeyIs32Bytes) {
    // With no umask to strip permission bits, the modes seen below are those the store itself asks
    // for. The umask belongs to the whole process, so the old one is put back at the end.
    const mode_t old = ::umask(0);
    auto store = Open();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->Set("AUTHKEY", SECRET));
    EXPECT_EQ(TempFolder::Mode(KeyFile()), 0600);
    EXPECT_EQ(fs::file_size(KeyFile()), EncryptedSecureStore::KEY_BYTES);
    // The -wal and -shm files are there while the database is open, so the store must stay open
    // during this loop.
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_EQ(TempFolder::Mode(DbFile().string() + suffix), 0600) << suffix;
    ::umask(old);
}

// Changes to a sealed value on disk: each reads as missing with one log line, leaves other keys
// alone, and a new Set makes the key readable again.
struct Tamper {
    // Used as the test's name suffix and in failure messages.
    const char* name;
    // Changes the stored AUTHKEY row through a raw connection, while no store is open.
    void (*apply)(RawDb& raw);
};

// GoogleTest finds this by argument lookup and prints the name instead of the struct's raw bytes.
void PrintTo(const Tamper& value, std::ostream* out) {
    *out << value.name;
}

// Returns nonce, ciphertext and tag at indexes 0, 1 and 2, the order that Put binds them in.
std::vector<std::string> Row(RawDb& raw, const char* key) {
    return raw.Blobs(std::string("SELECT nonce, ciphertext, tag FROM secrets WHERE key = '") + key +
                     "'");
}

// Always writes to AUTHKEY, whichever key the row was read from; AnotherKeysValue depends on that.
void Put(RawDb& raw, const std::vector<std::string>& row) {
    raw.ExecWithBlobs(
        "UPDATE secrets SET nonce = ?1, ciphertext = ?2, tag = ?3 WHERE key = 'AUTHKEY'", row);
}

// COLUMN is 0 for the nonce, 1 for the ciphertext and 2 for the tag, and AT is the byte within it.
// XOR with 0x01 flips the lowest bit, so the byte is sure to change. As template arguments, they
// leave a plain function that fits Tamper::apply; FlipByte<2, 15> changes the last of the 16 tag
// bytes.
template <int COLUMN, int AT>
void FlipByte(RawDb& raw) {
    auto row = Row(raw, "AUTHKEY");
    row[COLUMN][AT] = static_cast<char>(row[COLUMN][AT] ^ 0x01);
    Put(raw, row);
}

// Cuts the nonce from 12 bytes to 8, so its length is wrong as well as its content.
void ShortNonce(RawDb& raw) {
    auto row = Row(raw, "AUTHKEY");
    row[0].resize(8);
    Put(raw, row);
}

void EmptyTag(RawDb& raw) {
    auto row = Row(raw, "AUTHKEY");
    row[2].clear();
    Put(raw, row);
}

void LongerCiphertext(RawDb& raw) {
    auto row = Row(raw, "AUTHKEY");
    row[1] += 'x';
    Put(raw, row);
}

// Nonce, ciphertext and tag all come from a properly sealed value under the same key file. It can
// only be refused if the seal also covers the name of the key it was stored under.
void AnotherKeysValue(RawDb& raw) {
    Put(raw, Row(raw, "DEVICE_TOKEN"));
}

class TamperedSecret : public EncryptedSecureStoreTest,
                       public ::testing::WithParamInterface<Tamper> {};

TEST_P(TamperedSecret, ReadsAsMissingWithOneLogLine) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->Set("AUTHKEY", SECRET));
        ASSERT_TRUE(store->Set("DEVICE_TOKEN", "token-1"));
    }
    {
        // The raw connection closes at the end of this block, before the store opens the file
        // again.
        RawDb raw(DbFile());
        GetParam().apply(raw);
    }
    platform::ScopedLogCapture logs;
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Get("AUTHKEY"), std::nullopt);
    // Read a second time on purpose: the failure must still be logged only once.
    EXPECT_EQ(store->Get("AUTHKEY"), std::nullopt);
    ASSERT_EQ(logs->Lines().size(), 1u);
    EXPECT_EQ(logs->Lines()[0].level, platform::LogLevel::Error);
    EXPECT_EQ(logs->Count("AUTHKEY failed authentication"), 1u);
    EXPECT_EQ(store->Get("DEVICE_TOKEN"), "token-1");

    ASSERT_TRUE(store->Set("AUTHKEY", "fresh"));
    EXPECT_EQ(store->Get("AUTHKEY"), "fresh");
}

// The names become part of the test names, so they must be unique and contain only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Changes, TamperedSecret,
    ::testing::Values(Tamper{"CiphertextByte", FlipByte<1, 3>}, Tamper{"TagByte", FlipByte<2, 15>},
                      Tamper{"NonceByte", FlipByte<0, 0>}, Tamper{"ShortNonce", ShortNonce},
                      Tamper{"EmptyTag", EmptyTag}, Tamper{"LongerCiphertext", LongerCiphertext},
                      Tamper{"AnotherKeysValue", AnotherKeysValue}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EncryptedSecureStoreTest, AKeyFileFromAnotherInstallReadsEveryValueAsMissing) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->Set("AUTHKEY", SECRET));
    }
    const fs::path other = folder / "other";
    fs::create_directory(other);
    // Opening creates a key file in the other folder, and the reset closes that store at once.
    EncryptedSecureStore::Open(other).reset();
    fs::copy_file(other / EncryptedSecureStore::KEY_FILE_NAME, KeyFile(),
                  fs::copy_options::overwrite_existing);

    platform::ScopedLogCapture logs;
    auto store = Open();
    ASSERT_NE(store, nullptr);
    // The foreign key file has the right size, so opening succeeds, and the mismatch only shows
    // when a value is read.
    EXPECT_EQ(store->Get("AUTHKEY"), std::nullopt);
    EXPECT_EQ(logs->Count("failed authentication"), 1u);
}

TEST_F(EncryptedSecureStoreTest, ADamagedKeyFileIsKeptAsideWithItsValuesAndStartsEmpty) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->Set("AUTHKEY", SECRET));
    }
    // Leaves 16 of the 32 key bytes, so the size alone shows the damage.
    fs::resize_file(KeyFile(), 16);
    ::chmod(KeyFile().c_str(), 0644);
    // Taken after the cut, to check that the file set aside holds exactly these bytes.
    const std::string damaged = TempFolder::Read(KeyFile());

    platform::ScopedLogCapture logs;
    auto store = Open();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(logs->Lines().size(), 1u);
    EXPECT_EQ(logs->Count("secure.key was damaged"), 1u);
    EXPECT_EQ(CountFiles("secure.key.corrupt-"), 1);
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().rfind("secure.key.corrupt-", 0) == 0) {
            EXPECT_EQ(TempFolder::Read(entry.path()), damaged);
            // The mode was widened to 0644 above, so 0600 here means the copy's permissions were
            // tightened.
            EXPECT_EQ(TempFolder::Mode(entry.path()), 0600);
        }
    }
    // The database is set aside with the key, since its values can't be opened with a new one.
    EXPECT_EQ(CountFiles("secure.db.corrupt-"), 1);
    EXPECT_EQ(fs::file_size(KeyFile()), EncryptedSecureStore::KEY_BYTES);
    EXPECT_EQ(store->Get("AUTHKEY"), std::nullopt);
    ASSERT_TRUE(store->Set("AUTHKEY", "again"));
    EXPECT_EQ(store->Get("AUTHKEY"), "again");
    // Still the single line from opening: the store works normally with its new key and database.
    EXPECT_EQ(logs->Lines().size(), 1u);
}

// Without a key file there is nothing to keep of the key, so only the database is moved aside. The
// new one has no AUTHKEY row, so the Get finds nothing and logs nothing more.
TEST_F(EncryptedSecureStoreTest, ValuesLeftWithoutTheirKeyAreKeptAsideOnce) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->Set("AUTHKEY", SECRET));
    }
    fs::remove(KeyFile());
    platform::ScopedLogCapture logs;
    auto store = Open();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(logs->Lines().size(), 1u);
    EXPECT_EQ(logs->Count("secure.key was missing"), 1u);
    EXPECT_EQ(CountFiles("secure.db.corrupt-"), 1);
    EXPECT_EQ(store->Get("AUTHKEY"), std::nullopt);
    EXPECT_EQ(logs->Lines().size(), 1u);
}

TEST_F(EncryptedSecureStoreTest, ADamagedDatabaseIsKeptAsideAndTheKeyStays) {
    Open().reset();
    const std::string key = TempFolder::Read(KeyFile());
    // A page of one repeated byte has no SQLite header, so the file can't be opened as a database.
    TempFolder::Write(DbFile(), std::string(4096, '\x5a'));
    platform::ScopedLogCapture logs;
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(logs->Count("kept as secure.db.corrupt-"), 1u);
    // The key file was sound, so it is kept and used for the new database.
    EXPECT_EQ(TempFolder::Read(KeyFile()), key);
    ASSERT_TRUE(store->Set("AUTHKEY", SECRET));
    EXPECT_EQ(store->Get("AUTHKEY"), SECRET);
}

class OpenSecureStoreTest : public ::testing::Test {
protected:
    // The data folder path and the current store are global, so both are put back for the tests
    // that follow.
    void TearDown() override {
        platform::DataFolder::SetPath(saved);
        platform::SecureStore::SetCurrent(nullptr);
    }
    TempFolder folder;
    // Read when the fixture is built, before a test body can change the path.
    fs::path saved = platform::DataFolder::Path();
};

TEST_F(OpenSecureStoreTest, InstallsTheStoreInTheDataFolder) {
    platform::DataFolder::SetPath(folder / "korvane");
    ASSERT_TRUE(platform::OpenSecureStore());
    ASSERT_TRUE(platform::SecureStore::Current().Set("AUTHKEY", SECRET));
    // Lets go of the global reference first, so the value is read back by a newly opened store.
    platform::SecureStore::SetCurrent(nullptr);
    auto reopened = EncryptedSecureStore::Open(folder / "korvane");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Get("AUTHKEY"), SECRET);
}

TEST_F(OpenSecureStoreTest, AnUnusableDataFolderKeepsTheMemoryStore) {
    platform::ScopedLogCapture logs;
    auto memory = std::make_shared<platform::MemorySecureStore>();
    platform::SecureStore::SetCurrent(memory);
    TempFolder::Write(folder / "plain-file", "x");
    // A folder can't be created beneath a plain file, so opening the store there must fail.
    platform::DataFolder::SetPath(folder / "plain-file" / "korvane");
    EXPECT_FALSE(platform::OpenSecureStore());
    // Compares addresses: the very same memory store must still be installed, not an equal
    // replacement.
    EXPECT_EQ(&platform::SecureStore::Current(), memory.get());
    EXPECT_TRUE(logs->Contains("in memory"));
}

}  // namespace
