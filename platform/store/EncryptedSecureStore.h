#pragma once
// The secure store on disk. Each value is sealed with AES-256-GCM under a random 32-byte key
// kept in the desktop keyring when one answers, else in its own owner-only file (secure.key,
// created on first use; see SecureStoreKey), with a fresh random
// 96-bit nonce per write and the key name bound as associated data. The sealed values live in
// their own SQLite file (secure.db, owner-only), never in the settings table:
//   secrets(key TEXT PRIMARY KEY NOT NULL, nonce BLOB NOT NULL, ciphertext BLOB NOT NULL,
//           tag BLOB NOT NULL)
//
// What this protects against:
// - secure.db (or a backup, a bug report, a support bundle holding it) read without the key
//   file: the values are ciphertext;
// - a casual look at the data folder, settings.db or the logs: no secret is there in the clear;
// - a changed byte of a sealed value, or a sealed value moved under another key name: it fails
//   authentication and reads as missing (logged once), never as a wrong value.
// What it does not protect against:
// - without a keyring, anyone who can read the whole data folder (the same user, root,
//   malware, a full-folder backup): the key file sits beside the values. With one, whoever can
//   use the unlocked keyring (the same user's processes, root). A phone build would keep the
//   key in the platform's hardware key store instead;
// - replay: an older sealed value of the same key copied back reads as valid;
// - deletion of rows or files, and the key names and value lengths, which are visible;
// - reading the process's memory while it runs.
// Main thread only.
#include "platform/store/Keyring.h"
#include "platform/store/SecureStore.h"
#include "platform/store/SecureStoreKey.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"

#include <array>
#include <filesystem>
#include <memory>
#include <set>

namespace platform {

class EncryptedSecureStore : public SecureStore {
public:
    static constexpr const char* KEY_FILE_NAME = SecureStoreKey::FILE_NAME;
    static constexpr const char* FILE_NAME = "secure.db";
    static constexpr size_t KEY_BYTES = SecureStoreKey::BYTES;

    /// Opens the store in `folder`, creating the key (in `keyring` when one is given and
    /// answers, else in the key file) and the database on first use. A damaged key file, or
    /// values left without their key, are logged once and moved aside (they can no longer be
    /// read). nullptr (logged) when the folder cannot be used, or when the values' key is in a
    /// keyring that does not answer.
    static std::shared_ptr<EncryptedSecureStore> Open(const std::filesystem::path& folder,
                                                      Keyring* keyring = nullptr);
    ~EncryptedSecureStore() override;

    /// Where the key is: "keyring", "file <path>", with what happened in parentheses.
    const std::string& keySource() const { return source; }

    std::optional<std::string> Get(std::string_view key) const override;
    bool Set(std::string_view key, std::string_view value) override;
    void Delete(std::string_view key) override;

private:
    using Key = std::array<unsigned char, KEY_BYTES>;
    EncryptedSecureStore(std::unique_ptr<SqliteDatabase> db, const Key& key);

    std::unique_ptr<SqliteDatabase> db;
    SqliteStatement select;
    SqliteStatement upsert;
    SqliteStatement remove;
    Key key;
    std::string source;
    /// Names whose stored value failed authentication and was already logged.
    mutable std::set<std::string, std::less<>> reportedKeys;
};

}  // namespace platform
