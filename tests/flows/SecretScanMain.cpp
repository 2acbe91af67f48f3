// korvane-secret-scan ROOT...: fails when a secret appears in the clear in any file under the
// roots (data folders, logs, analytics sinks). The login keys to look for are read from every
// secure store under the roots. Before it passes it proves itself: one of those keys planted in
// a copy of a data folder must be found there.
#include "tests/flows/SecretScan.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Korvane::testing::SecretScan;

/// The first data folder under the roots whose secure store holds a value, with that value.
bool FirstStoredSecret(const std::vector<fs::path>& roots, fs::path& folder, std::string& value) {
    std::error_code ec;
    for (const fs::path& root : roots)
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
             it.increment(ec)) {
            if (it->path().filename() != "secure.db") continue;
            const auto values = SecretScan::SecureStoreValues(it->path().parent_path());
            if (values.empty()) continue;
            folder = it->path().parent_path();
            value = values.front().second;
            return true;
        }
    return false;
}

/// A key planted in a log of a copy of `folder` must be found there.
bool FindsAPlantedKey(const SecretScan& scan, const fs::path& folder, const std::string& key) {
    std::string pattern = (fs::temp_directory_path() / "kv-plant-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return false;
    const fs::path copy = fs::path(pattern) / "data";
    std::error_code ec;
    fs::copy(folder, copy, fs::copy_options::recursive, ec);
    const fs::path planted = copy / "planted.log";
    std::ofstream(planted, std::ios::app) << "a line that should never be: " << key << "\n";
    const auto findings = scan.ScanTree(copy);
    fs::remove_all(pattern, ec);
    return std::any_of(findings.begin(), findings.end(),
                       [&](const SecretScan::Finding& f) { return f.file == planted; });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> roots;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (fs::exists(argv[i], ec)) roots.emplace_back(argv[i]);
    }
    if (roots.empty()) {
        std::fprintf(stderr, "secret scan: none of the folders exists\n");
        return 2;
    }
    SecretScan scan;
    int secrets = 0;
    for (const fs::path& root : roots)
        secrets += scan.AddSecureStoreSecrets(root);
    size_t found = 0;
    for (const fs::path& root : roots)
        for (const auto& finding : scan.ScanTree(root)) {
            std::printf("%s\n", finding.Text().c_str());
            ++found;
        }
    fs::path folder;
    std::string key;
    if (!FirstStoredSecret(roots, folder, key)) {
        std::printf("secret scan: no secure store holds a value, so no key could be looked for\n");
        return 1;
    }
    if (!FindsAPlantedKey(scan, folder, key)) {
        std::printf("secret scan: a key planted in a copy of %s was not found\n", folder.c_str());
        return 1;
    }
    std::printf("secret scan: %d stored secrets looked for, %zu found in the clear\n", secrets,
                found);
    return found == 0 ? 0 : 1;
}
