#pragma once
// Finds the secure store's encryption key, or makes one: in the desktop keyring when one
// answers, else in the owner-only file beside the values (today's machines without a keyring:
// CI, headless). A key file found while a keyring answers is moved into the keyring, so the
// values it sealed stay readable. Values whose key is gone are moved aside, never opened with
// another key. Main thread only.
#include "platform/store/Keyring.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class SecureStoreKey {
public:
    static constexpr size_t BYTES = 32;
    using Bytes = std::array<unsigned char, BYTES>;
    static constexpr const char* FILE_NAME = "secure.key";
    /// Left beside the values while their key is in the keyring: a run that finds no keyring
    /// then keeps them for a later run (and this one holds secrets in memory) instead of
    /// moving them aside as keyless.
    static constexpr const char* KEYRING_MARK_FILE = "secure.keyring";

    struct Found {
        Bytes key{};
        std::string source;  ///< "keyring", "file <path>", with what happened in parentheses
        Found() = default;
        Found(const Found&) = delete;
        Found& operator=(const Found&) = delete;
        ~Found();
    };

    /// The key for the values in `valuesFile` (in `folder`); `keyring` may be null (none).
    /// False (logged) when no key can be had.
    static bool Resolve(const std::filesystem::path& folder,
                        const std::filesystem::path& valuesFile, Keyring* keyring, Found& found);
    /// The keyring's name for the key of the store in `folder`: one key per data folder.
    static std::string KeyringName(const std::filesystem::path& folder);
};

}  // namespace platform
