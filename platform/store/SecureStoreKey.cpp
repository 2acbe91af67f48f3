/*
 * Settles which key seals the values of one data folder, and where that key is kept. Resolve tries
 * the key file first, then the keyring, and falls back to making a new file; the KeyState from
 * LoadKey picks the branch, and `note` gathers what happened for the log. Two orders must hold:
 * old values are moved aside before a new key is made, and a key file is removed only after the
 * keyring has given the same key back and the mark exists.
 */
#include "platform/store/SecureStoreKey.h"

#include "platform/engine/Log.h"
#include "platform/store/StoreFiles.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace fs = std::filesystem;
namespace {

using Key = SecureStoreKey::Bytes;

struct Paths {
    fs::path keyFile, markFile, valuesFile;
    std::string name;  ///< in the keyring
};

// Missing lets a new key be made, Damaged has the file moved aside first, and Failed stops Resolve
// with the file left alone, because the key in it may still be good.
enum class KeyState { Loaded, Missing, Damaged, Failed };

KeyState LoadKey(const fs::path& file, Key& key, std::string& error) {
    // O_NOFOLLOW makes open fail with ELOOP on a symlink, which counts as Damaged below, as does a
    // file this user may not read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        if (errno == ENOENT) return KeyState::Missing;
        return errno == ELOOP || errno == EACCES ? KeyState::Damaged : KeyState::Failed;
    }
    struct stat st {};
    KeyState state = KeyState::Damaged;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
    } else if (st.st_size != static_cast<off_t>(key.size())) {
        error = "it holds " + std::to_string(st.st_size) + " bytes";
    } else if (::read(fd, key.data(), key.size()) != static_cast<ssize_t>(key.size())) {
        error = std::strerror(errno);
    } else {
        // Narrows a file with a wider mode, such as 0644, to its owner; the key counts as loaded
        // even if that fails.
        if ((st.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
        state = KeyState::Loaded;
    }
    ::close(fd);
    return state;
}

bool Exists(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// True when there may be sealed values to protect. In write-ahead-log mode committed rows can
// still sit in the -wal file, so both are checked; an empty regular file does not count, but
// anything that is not a regular file does.
bool HasContent(const fs::path& db) {
    for (const char* suffix : {"", "-wal"}) {
        struct stat st {};
        const std::string path = db.string() + suffix;
        if (::lstat(path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size > 0))
            return true;
    }
    return false;
}

/// A new random key, written whole or not at all. When another process wrote one first, that
/// one is used.
bool CreateKeyFile(const fs::path& file, Key& key, std::string& error) {
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        error = "no random bytes";
        return false;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(key.data()), key.size());
    if (storefiles::WriteNewFileAtomically(file, bytes, error)) return true;
    std::string again;
    // Covers losing the race to another process; `again` keeps this second attempt from
    // overwriting the `error` of the write.
    return LoadKey(file, key, again) == KeyState::Loaded;
}

/// Values that no key can open any more are moved aside; `note` then says so.
bool MoveKeylessValuesAside(const Paths& p, std::string& note) {
    if (!HasContent(p.valuesFile)) return true;
    std::string error;
    const auto aside = storefiles::MoveAside(p.valuesFile, error);
    if (!aside) {
        Log::Error("secure store: the values in {} have no key and cannot be moved aside: {}",
                   p.valuesFile.string(), error);
        return false;
    }
    note += (note.empty() ? "" : "; ") + std::string("the values it sealed are kept as ") +
            aside->filename().string() + "; started empty";
    return true;
}

/// The key file as before keyrings: loaded, or made new when missing or damaged (with the
/// values it sealed moved aside; `note` then says so, for the one log line).
bool ResolveKeyFile(const Paths& p, KeyState state, std::string error, Key& key,
                    std::string& note) {
    const fs::path& keyFile = p.keyFile;
    if (state == KeyState::Failed) {
        Log::Error("secure store: cannot read {}: {}", keyFile.string(), error);
        return false;
    }
    std::optional<fs::path> keyAside;
    if (state == KeyState::Damaged) {
        keyAside = storefiles::MoveAside(keyFile, error);
        if (!keyAside) {
            Log::Error("secure store: {} is damaged and cannot be moved aside: {}",
                       keyFile.string(), error);
            return false;
        }
        note = keyFile.string() + " was damaged (" + error + "); kept as " +
               keyAside->filename().string();
    }
    // Done before the new key is written: a later run trusts a key file it can load, so stopping
    // between the two steps in the other order would pair the old values with a key that cannot
    // open them.
    if (HasContent(p.valuesFile)) {
        const auto dbAside = storefiles::MoveAside(p.valuesFile, error);
        if (!dbAside) {
            Log::Error("secure store: the values in {} have no key and cannot be moved aside: {}",
                       p.valuesFile.string(), error);
            return false;
        }
        note += keyAside ? ", with the values it sealed as " + dbAside->filename().string()
                         : keyFile.string() + " was missing; the values it sealed are kept as " +
                               dbAside->filename().string();
    }
    if (!note.empty()) note += "; started empty";
    if (!CreateKeyFile(keyFile, key, error)) {
        Log::Error("secure store: cannot create {}: {}", keyFile.string(), error);
        return false;
    }
    return true;
}

std::string ToHex(const Key& key) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char byte : key) {
        out += HEX[byte >> 4];
        out += HEX[byte & 0x0F];
    }
    return out;
}

// Accepts exactly what ToHex writes: 64 lower-case digits for the 32 bytes. The pair "a3" gives 10
// * 16 + 3 = 163. On false, `key` may be partly overwritten.
bool FromHex(const std::string& text, Key& key) {
    if (text.size() != key.size() * 2) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        unsigned value = 0;
        for (const char c : {text[2 * i], text[2 * i + 1]}) {
            const char* at = std::strchr("0123456789abcdef", c);
            // strchr also finds the terminating zero, so a NUL inside the text has to be refused
            // separately.
            if (c == '\0' || !at) return false;
            value = value * 16 + static_cast<unsigned>(at - "0123456789abcdef");
        }
        key[i] = static_cast<unsigned char>(value);
    }
    return true;
}

// OPENSSL_cleanse is not optimised away, as a plain memset of a string about to be destroyed can
// be.
void Cleanse(std::string& text) {
    OPENSSL_cleanse(text.data(), text.size());
}

/// Stores the key in the keyring and reads it back; then the mark says where it is.
bool SaveInKeyring(const Paths& p, Keyring& keyring, const Key& key) {
    std::string hex = ToHex(key), back;
    const std::string label = "Korvane secure store key (" + p.name + ")";
    const bool saved = keyring.Store(p.name, label, hex) &&
                       keyring.Load(p.name, back) == Keyring::Status::Found && back == hex;
    Cleanse(hex);
    Cleanse(back);
    std::string error;
    // The mark comes last and counts towards success: without it, a later run with no keyring
    // would take the values for keyless and move them aside.
    return saved && (Exists(p.markFile) ||
                     storefiles::WriteNewFileAtomically(p.markFile, "keyring\n", error));
}

/// A key file found while a keyring answers: into the keyring, then the file goes.
bool MoveIntoKeyring(const Paths& p, Keyring& keyring, const Key& key, std::string& source) {
    if (!SaveInKeyring(p, keyring, key)) return false;
    // A failed unlink leaves the key in both places; a later run with a keyring loads the file and
    // tries the move again.
    if (::unlink(p.keyFile.c_str()) != 0) {
        Log::Error("secure store: cannot remove {} after moving it into the keyring: {}",
                   p.keyFile.string(), std::strerror(errno));
    }
    source = "keyring (moved from " + p.keyFile.string() + ")";
    return true;
}

/// Asks the keyring when there is no key file; true when that settled the key (found, or
/// made new there).
bool ResolveFromKeyring(const Paths& p, Keyring& keyring, Key& key, std::string& note) {
    std::string stored;
    const Keyring::Status status = keyring.Load(p.name, stored);
    const bool decoded = status == Keyring::Status::Found && FromHex(stored, key);
    Cleanse(stored);
    if (decoded) return true;
    // No answer does not mean no key, so the values stay where they are and Resolve decides.
    if (status == Keyring::Status::Unavailable) return false;
    note = status == Keyring::Status::Found ? "the key in the keyring was damaged"
           : HasContent(p.valuesFile)       ? "the key was missing from the keyring"
                                            : "";
    if (!MoveKeylessValuesAside(p, note)) return false;
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) return false;
    return SaveInKeyring(p, keyring, key);
}

}  // namespace

SecureStoreKey::Found::~Found() {
    OPENSSL_cleanse(key.data(), key.size());
}

std::string SecureStoreKey::KeyringName(const fs::path& folder) {
    std::error_code error;
    const fs::path absolute = fs::absolute(folder, error);
    // Absolute and normalised, so spellings such as /srv/./data and /srv/data share one keyring
    // entry. Changing this form would lose track of keys already stored under the old name.
    return (error ? folder : absolute).lexically_normal().string();
}

bool SecureStoreKey::Resolve(const fs::path& folder, const fs::path& valuesFile, Keyring* keyring,
                             Found& found) {
    const Paths p{folder / FILE_NAME, folder / KEYRING_MARK_FILE, valuesFile, KeyringName(folder)};
    std::string error, note;
    const KeyState state = LoadKey(p.keyFile, found.key, error);
    // A key file sealed the values there are, whatever the keyring holds.
    if (state == KeyState::Loaded) {
        if (!keyring || !MoveIntoKeyring(p, *keyring, found.key, found.source))
            found.source = "file " + p.keyFile.string();
    } else if (state == KeyState::Missing && keyring &&
               ResolveFromKeyring(p, *keyring, found.key, note)) {
        found.source = "keyring";
    } else if (state == KeyState::Missing && Exists(p.markFile) && HasContent(valuesFile)) {
        Log::Error(
            "secure store: the key of {} is in the desktop keyring, which did not answer "
            "({}); the values are kept for a run that has it",
            valuesFile.string(), keyring ? keyring->Problem() : "none asked");
        // Returning before ResolveKeyFile keeps the values in place and makes no new key file,
        // which a later run would trust over the keyring.
        return false;
    } else {
        if (!ResolveKeyFile(p, state, error, found.key, note)) return false;
        // A keyring that has already reported a problem is not tried again; otherwise the key
        // moves from its new file into the keyring at once.
        if (!keyring || !keyring->Problem().empty() ||
            !MoveIntoKeyring(p, *keyring, found.key, found.source))
            found.source = "file " + p.keyFile.string();
    }
    if (keyring && found.source.starts_with("file") && !keyring->Problem().empty())
        found.source += " (no keyring: " + keyring->Problem() + ")";
    if (!note.empty()) Log::Error("secure store: {}", note);
    return true;
}

}  // namespace platform
