#pragma once
// Looks through what runs leave behind (data folders, logs, analytics sinks) for secrets in the
// clear: every value the data folders' secure stores hold (the login key), and anything shaped
// like a login key or a one-time code next to its name. A finding shows only the first
// characters of what it found, so the report is no leak itself.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::testing {

class SecretScan {
public:
    struct Finding {
        std::filesystem::path file;
        size_t offset = 0;
        std::string what;  ///< "the login key of <folder>", "a one-time code", ...
        std::string Text() const;
    };

    /// A value that must appear nowhere but in its secure store.
    void AddKnownSecret(const std::string& value, std::string what);
    /// Every value of each secure store (secure.db) under `root`, read through a copy of its
    /// folder so the store itself is left as it was. Returns how many were added.
    int AddSecureStoreSecrets(const std::filesystem::path& root);

    std::vector<Finding> ScanFile(const std::filesystem::path& file) const;
    /// Every regular file under `root` (or `root` itself when it is a file).
    std::vector<Finding> ScanTree(const std::filesystem::path& root) const;

    /// The values held by the secure store in `dataFolder`, by key name.
    static std::vector<std::pair<std::string, std::string>> SecureStoreValues(
        const std::filesystem::path& dataFolder);

private:
    struct Known {
        std::string value;
        std::string what;
    };
    std::vector<Known> known;
};

}  // namespace Korvane::testing
