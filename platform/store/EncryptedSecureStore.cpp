/*
 * Keeps named secrets in SQLite, encrypting each value on the way in and authenticating it on the
 * way out. Open() settles the key, then the database, then checks the prepared statements, and
 * gives no store if one of these fails. Set() seals a value and writes nonce, ciphertext and tag
 * as one row; Get() reads that row and unseals it under the same name. A set of names already
 * reported keeps a damaged value from being logged at every read.
 */
#include "platform/store/EncryptedSecureStore.h"

#include "platform/engine/Log.h"
#include "platform/store/SecureStoreKey.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr SqliteSchema SCHEMA{
    "secure store",
    0x4B565345,  // "KVSE"
    "secrets",
    "CREATE TABLE secrets(key TEXT PRIMARY KEY NOT NULL, nonce BLOB NOT NULL, "
    "ciphertext BLOB NOT NULL, tag BLOB NOT NULL)",
};
constexpr std::string_view SELECT_SQL = "SELECT nonce, ciphertext, tag FROM secrets WHERE key = ?1";
// All three columns change together, because a tag verifies only with the nonce and ciphertext it
// was made with.
constexpr std::string_view UPSERT_SQL =
    "INSERT INTO secrets(key, nonce, ciphertext, tag) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET nonce = excluded.nonce, ciphertext = excluded.ciphertext, "
    "tag = excluded.tag";
constexpr std::string_view DELETE_SQL = "DELETE FROM secrets WHERE key = ?1";

constexpr int NONCE_BYTES = 12;
constexpr int TAG_BYTES = 16;
/// Keeps these ciphertexts from ever verifying under another use of the same key.
constexpr std::string_view AAD_PREFIX = "korvane secure store v1:";
/// Far above any secret; keeps every length inside OpenSSL's int.
constexpr size_t MAX_BYTES = 1 << 24;

using Key = std::array<unsigned char, EncryptedSecureStore::KEY_BYTES>;

struct Sealed {
    std::string nonce, ciphertext, tag;
};

// Frees the context on every return path. Allocation may fail, so users test ctx first; freeing
// null does nothing.
struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

unsigned char* Bytes(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}
const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// The name is authenticated but not stored in the ciphertext. Sealing and unsealing must build the
// same text: a value sealed as "session" fails under "token", and a changed prefix would make
// every stored value unreadable.
std::string Aad(std::string_view name) {
    std::string aad(AAD_PREFIX);
    aad += name;
    return aad;
}

std::optional<Sealed> Seal(const Key& key, std::string_view name, std::string_view plain) {
    if (plain.size() > MAX_BYTES || name.size() > MAX_BYTES) return std::nullopt;
    // GCM does not pad, so the ciphertext is as long as the value: 5 bytes of secret give 5 of
    // ciphertext, beside 12 of nonce and 16 of tag.
    Sealed sealed{std::string(NONCE_BYTES, '\0'), std::string(plain.size(), '\0'),
                  std::string(TAG_BYTES, '\0')};
    CipherContext c;
    const std::string aad = Aad(name);
    // GCM has no bytes left to write at the final step, but the call still takes an output buffer.
    unsigned char tail[TAG_BYTES];
    int length = 0;
    // The order matters: the cipher is chosen first, then the nonce length, and only then the key
    // and nonce. The associated data goes in with a null output before the value, and the tag
    // exists only after the final step. An empty value skips its update, yet its tag still covers
    // the name. The first failure stops the chain.
    const bool ok =
        c.ctx && RAND_bytes(Bytes(sealed.nonce), NONCE_BYTES) == 1 &&
        EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, NONCE_BYTES, nullptr) == 1 &&
        EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key.data(), Bytes(sealed.nonce)) == 1 &&
        EVP_EncryptUpdate(c.ctx, nullptr, &length, Bytes(aad), static_cast<int>(aad.size())) == 1 &&
        (plain.empty() || EVP_EncryptUpdate(c.ctx, Bytes(sealed.ciphertext), &length, Bytes(plain),
                                            static_cast<int>(plain.size())) == 1) &&
        EVP_EncryptFinal_ex(c.ctx, tail, &length) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, TAG_BYTES, Bytes(sealed.tag)) == 1;
    if (!ok) return std::nullopt;
    return sealed;
}

std::optional<std::string> Unseal(const Key& key, std::string_view name, Sealed sealed) {
    // OpenSSL is told fixed lengths for the nonce and tag, so a shorter column from the file would
    // be read past its end without this test.
    if (sealed.nonce.size() != NONCE_BYTES || sealed.tag.size() != TAG_BYTES ||
        sealed.ciphertext.size() > MAX_BYTES)
        return std::nullopt;
    std::string plain(sealed.ciphertext.size(), '\0');
    CipherContext c;
    const std::string aad = Aad(name);
    unsigned char tail[TAG_BYTES];
    int length = 0;
    // Decryption fills the plain text before anything is verified; only the final step compares
    // the tag, which must be set before it. Until that succeeds the text must not be used.
    const bool ok =
        c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, NONCE_BYTES, nullptr) == 1 &&
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key.data(), Bytes(sealed.nonce)) == 1 &&
        EVP_DecryptUpdate(c.ctx, nullptr, &length, Bytes(aad), static_cast<int>(aad.size())) == 1 &&
        (plain.empty() || EVP_DecryptUpdate(c.ctx, Bytes(plain), &length, Bytes(sealed.ciphertext),
                                            static_cast<int>(sealed.ciphertext.size())) == 1) &&
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, TAG_BYTES, Bytes(sealed.tag)) == 1 &&
        EVP_DecryptFinal_ex(c.ctx, tail, &length) > 0;
    if (!ok) {
        // Wipes text that was decrypted but not authenticated.
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    return plain;
}

}  // namespace

std::shared_ptr<EncryptedSecureStore> EncryptedSecureStore::Open(const fs::path& folder,
                                                                 Keyring* keyring) {
    SecureStoreKey::Found found;
    // The key comes before the database: without one, the database is not opened here.
    if (!SecureStoreKey::Resolve(folder, folder / FILE_NAME, keyring, found)) return nullptr;
    const Key& key = found.key;
    // Secrets are written rarely (a login): each write may wait for the disk.
    std::unique_ptr<SqliteDatabase> db =
        SqliteDatabase::Open(folder / FILE_NAME, SCHEMA, Durability::PowerLoss);
    std::shared_ptr<EncryptedSecureStore> store;
    // The constructor is private, so std::make_shared cannot reach it. The store copies the key.
    if (db) store.reset(new EncryptedSecureStore(std::move(db), key));
    if (store) store->source = std::move(found.source);
    if (store && (!store->select || !store->upsert || !store->remove)) {
        Log::Error("secure store: cannot prepare its statements: {}", store->db->LastError());
        return nullptr;
    }
    return store;
}

// Members are initialised in the order they are declared, so db must stay ahead of the statements
// that use its handle. They are also destroyed before it.
EncryptedSecureStore::EncryptedSecureStore(std::unique_ptr<SqliteDatabase> database,
                                           const Key& secret)
    : db(std::move(database)),
      select(db->Handle(), SELECT_SQL),
      upsert(db->Handle(), UPSERT_SQL),
      remove(db->Handle(), DELETE_SQL),
      key(secret) {}

EncryptedSecureStore::~EncryptedSecureStore() {
    // A plain fill just before the memory is released could be optimised away; OPENSSL_cleanse is
    // not.
    OPENSSL_cleanse(key.data(), key.size());
}

std::optional<std::string> EncryptedSecureStore::Get(std::string_view name) const {
    SqliteStatement::Use use(select);
    // A failed bind takes an error code in place of a step, so it is logged below and not mistaken
    // for an absent name, which ends in SQLITE_DONE without a message.
    const int rc = select.BindText(1, name) ? select.Step() : SQLITE_TOOBIG;
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            Log::Error("secure store: cannot read {}: {}", name, db->LastError());
        return std::nullopt;
    }
    std::optional<std::string> plain =
        Unseal(key, name, {select.ColumnText(0), select.ColumnText(1), select.ColumnText(2)});
    // insert() reports true only for a name not yet in the set, so two reads of the same damaged
    // value log once.
    if (!plain && reportedKeys.insert(std::string(name)).second)
        Log::Error("secure store: the value of {} failed authentication; treated as missing", name);
    return plain;
}

bool EncryptedSecureStore::Set(std::string_view name, std::string_view value) {
    // Sealing comes before the statement is touched, so a failure here leaves the earlier value in
    // place.
    const std::optional<Sealed> sealed = Seal(key, name, value);
    if (!sealed) {
        Log::Error("secure store: cannot seal the value of {}", name);
        return false;
    }
    SqliteStatement::Use use(upsert);
    const bool bound = upsert.BindText(1, name) && upsert.BindBlob(2, sealed->nonce) &&
                       upsert.BindBlob(3, sealed->ciphertext) && upsert.BindBlob(4, sealed->tag);
    if (!bound || upsert.Step() != SQLITE_DONE) {
        Log::Error("secure store: cannot store {}: {}", name, db->LastError());
        return false;
    }
    // The name now has a fresh value, so a later authentication failure is logged again.
    if (auto it = reportedKeys.find(name); it != reportedKeys.end()) reportedKeys.erase(it);
    return true;
}

void EncryptedSecureStore::Delete(std::string_view name) {
    SqliteStatement::Use use(remove);
    // Deleting a name that has no row also ends in SQLITE_DONE and logs nothing.
    if (!remove.BindText(1, name) || remove.Step() != SQLITE_DONE)
        Log::Error("secure store: cannot delete {}: {}", name, db->LastError());
    if (auto it = reportedKeys.find(name); it != reportedKeys.end()) reportedKeys.erase(it);
}

}  // namespace platform
