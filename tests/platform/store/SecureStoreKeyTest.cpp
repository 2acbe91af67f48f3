#include "platform/store/SecureStoreKey.h"

#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/DataFolder.h"
#include "platform/store/EncryptedSecureStore.h"
#include "platform/store/OpenSecureStore.h"
#include "tests/platform/store/FakeKeyring.h"
#include "tests/platform/store/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::EncryptedSecureStore;
using platform::SecureStoreKey;
using platform::testing::FakeKeyring;
using platform::testing::TempFolder;
using Mode = FakeKeyring::Mode;

constexpr const char* SECRET = "k3y-9f8e7d6c5b4a-login";

std::string Hex(const std::string& bytes) {
    std::string out;
    for (const unsigned char c : bytes)
        out += fmt::format("{:02x}", c);
    return out;
}

class SecureStoreKeyTest : public ::testing::Test {
protected:
    std::shared_ptr<EncryptedSecureStore> Open(platform::Keyring* keyring) {
        return EncryptedSecureStore::Open(folder.Path(), keyring);
    }
    fs::path KeyFile() const { return folder / SecureStoreKey::FILE_NAME; }
    std::string Name() const { return SecureStoreKey::KeyringName(folder.Path()); }
    int CountFiles(const std::string& prefix) const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            n += entry.path().filename().string().rfind(prefix, 0) == 0;
        return n;
    }
    /// A store whose key is in the file, as every store was before keyrings, holding SECRET.
    std::string StoreWithKeyFile() {
        auto store = Open(nullptr);
        EXPECT_NE(store, nullptr);
        if (store) {
            EXPECT_TRUE(store->Set("AUTHKEY", SECRET));
        }
        return TempFolder::Read(KeyFile());
    }

    TempFolder folder;
};

TEST_F(SecureStoreKeyTest, WithAKeyringTheKeyLivesThereAndNoKeyFileIsWritten) {
    FakeKeyring keyring;
    {
        auto store = Open(&keyring);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->keySource(), "keyring");
        ASSERT_TRUE(store->Set("AUTHKEY", SECRET));
    }
    EXPECT_FALSE(fs::exists(KeyFile()));
    ASSERT_EQ(keyring.items.size(), 1u);
    EXPECT_EQ(keyring.items.begin()->first, Name());
    EXPECT_EQ(keyring.items.begin()->second.size(), 2 * SecureStoreKey::BYTES);
    EXPECT_EQ(TempFolder::Mode(folder / SecureStoreKey::KEYRING_MARK_FILE), 0600);
    platform::ScopedLogCapture logs;
    auto reopened = Open(&keyring);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Get("AUTHKEY"), SECRET);
    EXPECT_TRUE(logs->Lines().empty());
}

TEST_F(SecureStoreKeyTest, WithoutAKeyringTheKeyLivesInTheFileBesideTheStore) {
    for (const Mode mode : {Mode::Absent, Mode::RefusesToStore}) {
        FakeKeyring keyring(mode);
        {
            auto store = Open(&keyring);
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(store->keySource(),
                      "file " + KeyFile().string() + " (no keyring: " + keyring.Problem() + ")");
            ASSERT_TRUE(store->Set("AUTHKEY", SECRET));
        }
        EXPECT_EQ(TempFolder::Mode(KeyFile()), 0600);
        EXPECT_TRUE(keyring.items.empty());
        auto reopened = Open(nullptr);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->keySource(), "file " + KeyFile().string());
        EXPECT_EQ(reopened->Get("AUTHKEY"), SECRET);
        reopened.reset();
        fs::remove(KeyFile());
        fs::remove(folder / EncryptedSecureStore::FILE_NAME);
    }
}

TEST_F(SecureStoreKeyTest, AKeyFileMovesIntoTheKeyringAndThePlayerStaysLoggedIn) {
    const std::string fileKey = StoreWithKeyFile();
    ASSERT_EQ(fileKey.size(), SecureStoreKey::BYTES);
    FakeKeyring keyring;
    {
        auto store = Open(&keyring);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->keySource(), "keyring (moved from " + KeyFile().string() + ")");
        EXPECT_EQ(store->Get("AUTHKEY"), SECRET);
    }
    EXPECT_FALSE(fs::exists(KeyFile()));
    EXPECT_EQ(keyring.items[Name()], Hex(fileKey));
    auto again = Open(&keyring);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->keySource(), "keyring");
    EXPECT_EQ(again->Get("AUTHKEY"), SECRET);
    EXPECT_EQ(CountFiles("secure.db.corrupt"), 0);
}

TEST_F(SecureStoreKeyTest, AKeyringThatRefusesTheKeyLeavesTheFileInPlace) {
    const std::string fileKey = StoreWithKeyFile();
    FakeKeyring keyring(Mode::RefusesToStore);
    auto store = Open(&keyring);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->keySource().starts_with("file " + KeyFile().string()));
    EXPECT_EQ(store->Get("AUTHKEY"), SECRET);
    EXPECT_EQ(TempFolder::Read(KeyFile()), fileKey);
}

// A run without the keyring (a headless session of the same user) must not treat values sealed
// under the keyring's key as keyless: they wait, untouched, for a run that has it.
TEST_F(SecureStoreKeyTest, ValuesWhoseKeyIsInAnAbsentKeyringAreKeptForALaterRun) {
    FakeKeyring keyring;
    {
        auto store = Open(&keyring);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->Set("AUTHKEY", SECRET));
    }
    platform::ScopedLogCapture logs;
    FakeKeyring absent(Mode::Absent);
    EXPECT_EQ(Open(&absent), nullptr);
    EXPECT_EQ(Open(nullptr), nullptr);
    EXPECT_TRUE(logs->Contains("is in the desktop keyring, which did not answer"));
    EXPECT_FALSE(fs::exists(KeyFile()));
    EXPECT_EQ(CountFiles("secure.db.corrupt"), 0);
    auto back = Open(&keyring);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Get("AUTHKEY"), SECRET);
}

TEST_F(SecureStoreKeyTest, ValuesWhoseKeyTheKeyringLostAreMovedAsideNeverMisread) {
    struct Case {
        const char* what;
        const char* keyringHolds;  ///< nullptr: nothing
        const char* log;
    };
    for (const Case& c : {Case{"lost", nullptr, "the key was missing from the keyring"},
                          Case{"damaged", "zz-not-hex", "the key in the keyring was damaged"}}) {
        TempFolder other;
        FakeKeyring keyring;
        {
            auto store = EncryptedSecureStore::Open(other.Path(), &keyring);
            ASSERT_NE(store, nullptr);
            ASSERT_TRUE(store->Set("AUTHKEY", SECRET));
        }
        const std::string name = SecureStoreKey::KeyringName(other.Path());
        if (c.keyringHolds)
            keyring.items[name] = c.keyringHolds;
        else
            keyring.items.clear();
        platform::ScopedLogCapture logs;
        auto store = EncryptedSecureStore::Open(other.Path(), &keyring);
        ASSERT_NE(store, nullptr) << c.what;
        EXPECT_EQ(store->keySource(), "keyring");
        EXPECT_EQ(store->Get("AUTHKEY"), std::nullopt) << c.what;
        EXPECT_TRUE(logs->Contains(c.log)) << c.what;
        EXPECT_TRUE(logs->Contains("kept as secure.db.corrupt-")) << c.what;
        EXPECT_EQ(keyring.items[name].size(), 2 * SecureStoreKey::BYTES);
        ASSERT_TRUE(store->Set("AUTHKEY", "fresh"));
        EXPECT_EQ(store->Get("AUTHKEY"), "fresh");
    }
}

class OpenSecureStoreKeyTest : public SecureStoreKeyTest {
protected:
    void TearDown() override {
        platform::DataFolder::SetPath(saved);
        platform::SecureStore::SetCurrent(nullptr);
    }
    fs::path saved = platform::DataFolder::Path();
};

TEST_F(OpenSecureStoreKeyTest, TheFirstLinesSayWhereTheKeyIs) {
    struct Case {
        Mode mode;
        std::string line;
    };
    platform::DataFolder::SetPath(folder / "korvane");
    const fs::path keyFile = folder / "korvane" / SecureStoreKey::FILE_NAME;
    FakeKeyring keyring;
    for (const Case& c :
         {Case{Mode::Absent, "secure store key: file " + keyFile.string() +
                                 " (no keyring: no D-Bus session bus)"},
          Case{Mode::Present, "secure store key: keyring (moved from " + keyFile.string() + ")"},
          Case{Mode::Present, "secure store key: keyring"}}) {
        keyring.mode = c.mode;
        platform::ScopedLogCapture logs;
        ASSERT_TRUE(platform::OpenSecureStore(&keyring));
        ASSERT_FALSE(logs->Lines().empty());
        EXPECT_EQ(logs->Lines()[0].text, c.line);
        platform::SecureStore::SetCurrent(nullptr);
    }
}

}  // namespace
