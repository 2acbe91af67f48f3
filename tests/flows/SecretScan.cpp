/*
 * Searches files for login data in the clear, in two ways: for exact values made known beforehand,
 * and for text shaped like a key or a code beside a telling name. The exact values can be given
 * one by one or read from the secure stores below a folder. Either must happen before a scan,
 * which compares with what is known by then.
 */
#include "tests/flows/SecretScan.h"

#include "platform/store/EncryptedSecureStore.h"

#include <fmt/format.h>
#include <re2/re2.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace Korvane::testing {
namespace fs = std::filesystem;
namespace {

// A pattern needs exactly one capturing group, around the secret itself, because ScanFile reads
// one value per match. Further groups are written (?:...).
struct Shape {
    const char* what;
    const char* pattern;
};

// A login key is 32 random bytes as hex; a code is 6 digits. Each beside the name the client,
// the server or a message gives it, so pack hashes and amounts are not taken for secrets.
const Shape SHAPES[] = {
    {"a login key", R"((?i)(?:auth_?key|login_?key)[^0-9a-z]{0,6}([0-9a-f]{64}))"},
    {"a one-time code",
     R"((?i)(?:otp|latest_code|"code"|\bcode)\s*["']?\s*[:=]\s*["']?([0-9]{6})(?:[^0-9]|$))"},
    {"a one-time code in a message", R"((?i)(?:otp|code) is ([0-9]{6})(?:[^0-9]|$))"},
};

// Compiles the patterns on the first call and keeps them. They stay in the order of SHAPES, since
// ScanFile pairs the two by index. RE2 objects cannot be copied or moved, hence the pointers.
const std::vector<std::unique_ptr<RE2>>& Patterns() {
    static const auto patterns = [] {
        RE2::Options options;
        options.set_encoding(RE2::Options::EncodingLatin1);  // files are bytes, not UTF-8
        options.set_log_errors(false);
        std::vector<std::unique_ptr<RE2>> out;
        for (const Shape& shape : SHAPES)
            out.push_back(std::make_unique<RE2>(shape.pattern, options));
        return out;
    }();
    return patterns;
}

// Read in binary mode, so that a position in the string is also the byte offset in the file.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Asks SQLite directly for the names of the entries, which are then used to fetch the values
// through the store.
std::vector<std::string> KeyNames(const fs::path& database) {
    std::vector<std::string> names;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM secrets", -1, &statement, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                names.emplace_back(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        // The statement has to go before the connection, or the close would be refused. SQLite may
        // hand out a handle even when opening fails, so the close runs in either case.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return names;
}

/// A temporary copy of a folder, removed afterwards.
class FolderCopy {
public:
    explicit FolderCopy(const fs::path& from) {
        // mkdtemp writes the final name over the X's, so it needs a string it can change. If it
        // fails, path stays empty, and the caller checks for that.
        std::string pattern = (fs::temp_directory_path() / "kv-scan-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        // Set before copying, so the destructor removes the folder even if the copy stops halfway.
        path = pattern;
        std::error_code ec;
        fs::copy(from, path, fs::copy_options::recursive, ec);
    }
    ~FolderCopy() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    // A second object with the same path would remove the folder while the first still uses it.
    FolderCopy(const FolderCopy&) = delete;
    FolderCopy& operator=(const FolderCopy&) = delete;
    fs::path path;
};

}  // namespace

// The number after the file is a byte offset, not a line.
std::string SecretScan::Finding::Text() const {
    return fmt::format("{}:{}: {}", file.string(), offset, what);
}

void SecretScan::AddKnownSecret(const std::string& value, std::string what) {
    // An empty value would be found at each position of each file.
    if (!value.empty()) known.push_back({value, std::move(what)});
}

std::vector<std::pair<std::string, std::string>> SecretScan::SecureStoreValues(
    const fs::path& dataFolder) {
    std::vector<std::pair<std::string, std::string>> values;
    // The store is opened on a copy, so whatever opening it writes does not touch the scanned
    // folder. The copy is declared before the store and therefore removed after it.
    FolderCopy copy(dataFolder);
    if (copy.path.empty()) return values;
    const auto names = KeyNames(copy.path / platform::EncryptedSecureStore::FILE_NAME);
    const auto store = platform::EncryptedSecureStore::Open(copy.path);
    if (!store) return values;
    for (const std::string& name : names)
        if (auto value = store->Get(name)) values.emplace_back(name, std::move(*value));
    return values;
}

int SecretScan::AddSecureStoreSecrets(const fs::path& root) {
    int added = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        // A store is recognised by its file name, but it is opened by the folder that holds it.
        if (it->path().filename() != platform::EncryptedSecureStore::FILE_NAME) continue;
        const fs::path folder = it->path().parent_path();
        for (const auto& [name, value] : SecureStoreValues(folder)) {
            AddKnownSecret(value,
                           fmt::format("the secure store's {} of {}", name, folder.string()));
            ++added;
        }
    }
    return added;
}

std::vector<SecretScan::Finding> SecretScan::ScanFile(const fs::path& file) const {
    std::vector<Finding> findings;
    const std::string bytes = ReadBytes(file);
    // Moves on by one byte after a hit, so overlapping hits count too: "aa" occurs in "aaa" at 0
    // and 1.
    for (const Known& secret : known)
        for (size_t at = bytes.find(secret.value); at != std::string::npos;
             at = bytes.find(secret.value, at + 1))
            findings.push_back({file, at, secret.what + " in the clear"});
    for (size_t i = 0; i < std::size(SHAPES); ++i) {
        re2::StringPiece rest(bytes);
        re2::StringPiece value;
        // Each match moves rest past itself, while value points into bytes, so the difference is
        // the offset. "otp=123456" at the start of a file gives offset 4 and the text "a one-time
        // code (12...)"; the finding shows two characters, not the whole secret.
        while (RE2::FindAndConsume(&rest, *Patterns()[i], &value))
            findings.push_back(
                {file, static_cast<size_t>(value.data() - bytes.data()),
                 fmt::format("{} ({}...)", SHAPES[i].what, std::string(value.substr(0, 2)))});
    }
    return findings;
}

// Accepts a single file as well as a folder. Findings follow the order of the directory walk,
// which is unspecified, so callers should not rely on it.
std::vector<SecretScan::Finding> SecretScan::ScanTree(const fs::path& root) const {
    std::vector<Finding> findings;
    std::error_code ec;
    if (fs::is_regular_file(root, ec)) return ScanFile(root);
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        for (Finding& f : ScanFile(it->path()))
            findings.push_back(std::move(f));
    }
    return findings;
}

}  // namespace Korvane::testing
