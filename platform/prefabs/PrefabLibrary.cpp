/*
 * Turns content paths into cached, immutable prefabs. Load checks the path, tries the cache and
 * otherwise calls LoadFile, where a PrefabParser builds the file and calls back into LoadFile for
 * each template it nests. Templates that are only named by a field are queued by RequestTemplate
 * and loaded by CheckRequested once the first file is complete. The members loading, loadedNow,
 * requested and busy describe the one load in progress, and a failure removes what that load had
 * cached.
 */
#include "platform/prefabs/PrefabLibrary.h"

#include "platform/engine/Assert.h"
#include "platform/engine/DataFolder.h"
#include "platform/prefabs/PrefabParser.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;
namespace {

// A missing file, one that cannot be opened and one above MAX_FILE_BYTES all give nullopt, which
// callers report as "file not found". The error_code overloads keep file system errors from
// throwing.
std::optional<std::string> ReadFromFolder(const fs::path& root, const std::string& path) {
    std::error_code ec;
    const fs::path full = root / path;
    if (!fs::is_regular_file(full, ec)) return std::nullopt;
    const auto bytes = fs::file_size(full, ec);
    if (ec || bytes > PrefabLibrary::MAX_FILE_BYTES) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

PrefabLibrary::PrefabLibrary(fs::path root)
    : reader(
          [root = std::move(root)](const std::string& path) { return ReadFromFolder(root, path); }),
      displayPrefix("data/") {}

PrefabLibrary::PrefabLibrary(FileReader read, std::string prefix)
    : reader(std::move(read)), displayPrefix(std::move(prefix)) {}

PrefabLibrary& PrefabLibrary::Default() {
    static PrefabLibrary library(
        [](const std::string& path) { return ReadFromFolder(DataFolder::ContentRoot(), path); });
    return library;
}

std::string PrefabLibrary::DisplayName(std::string_view path) const {
    return displayPrefix + std::string(path);
}

// Prefabs already handed out stay alive through their shared_ptr; only later loads read the files
// again.
void PrefabLibrary::Clear() {
    KV_ASSERT(!busy, "Clear during a load");
    cache.clear();
}

Outcome<std::string> PrefabLibrary::CheckPath(std::string_view path) {
    auto bad = [&](std::string_view why) {
        return Outcome<std::string>::Failure(fmt::format("bad file path \"{}\": {}", path, why));
    };
    if (path.empty()) return bad("empty");
    if (path.front() == '/') return bad("it must be relative to the content folder");
    if (path.find('\\') != std::string_view::npos) return bad("use \"/\" between folders");
    size_t start = 0;
    // The bound is <= so that a trailing slash is seen: for "ui/" start becomes 3, equal to the
    // size, and the extra round finds an empty part. For "ui/Row.json" the parts are "ui" and
    // "Row.json", then start is 12 and the loop ends.
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            return bad("no empty, \".\" or \"..\" parts");
        start = slash + 1;
    }
    return Outcome<std::string>::Success(std::string(path));
}

// Reads the whole file through the reader but does not parse it, so true does not mean that Load
// will succeed.
bool PrefabLibrary::Exists(std::string_view path) const {
    return CheckPath(path) && reader(std::string(path)).has_value();
}

// Reads and parses anew on each call and leaves the prefab cache alone, so it may be used while a
// load is running.
Outcome<PrefabJson> PrefabLibrary::ReadJson(std::string_view rawPath) const {
    const auto path = CheckPath(rawPath);
    if (!path) return Outcome<PrefabJson>::Failure(path.Error());
    const auto text = reader(path.Value());
    if (!text) return Outcome<PrefabJson>::Failure(DisplayName(path.Value()) + ": file not found");
    auto json = ParsePrefabJson(*text);
    if (!json) return Outcome<PrefabJson>::Failure(DisplayName(path.Value()) + ": " + json.Error());
    return json;
}

Outcome<std::shared_ptr<const Prefab>> PrefabLibrary::Load(std::string_view rawPath) {
    using Result = Outcome<std::shared_ptr<const Prefab>>;
    // The lists below belong to one load, so code running inside a load must call LoadFile
    // instead.
    KV_ASSERT(!busy, "a load inside a load");
    const auto path = CheckPath(rawPath);
    if (!path) return Result::Failure(path.Error());
    if (auto it = cache.find(path.Value()); it != cache.end()) return Result::Success(it->second);

    busy = true;
    FileLoad first = LoadFile(path.Value());
    // Requests are checked only if the first file was built; after a failure the queue is simply
    // dropped.
    std::string error = first.status == Status::Ok ? CheckRequested() : first.error;
    busy = false;
    requested.clear();
    if (!error.empty()) {
        // Files that parsed well are removed too, because they may hold a PrefabRef whose template
        // was not loaded. Entries from earlier loads stay.
        for (const std::string& p : loadedNow)
            cache.erase(p);
        loadedNow.clear();
        return Result::Failure(std::move(error));
    }
    loadedNow.clear();
    return Result::Success(first.prefab);
}

PrefabLibrary::FileLoad PrefabLibrary::LoadFile(const std::string& path) {
    if (auto it = cache.find(path); it != cache.end()) return {Status::Ok, it->second, {}};
    // The path is already being parsed further out, so it nests itself. With a.json and b.json
    // loading, a request for a.json gives "a.json -> b.json -> a.json".
    if (auto at = std::find(loading.begin(), loading.end(), path); at != loading.end()) {
        std::string chain;
        for (auto it = at; it != loading.end(); ++it)
            chain += *it + " -> ";
        return {Status::Cycle, nullptr, chain + path};
    }
    if (loading.size() >= MAX_NESTED_FILES)
        return {Status::Invalid, nullptr,
                fmt::format("{}: templates nested more than {} files deep", DisplayName(path),
                            MAX_NESTED_FILES)};
    const auto text = reader(path);
    if (!text) return {Status::NotFound, nullptr, DisplayName(path) + ": file not found"};
    auto json = ParsePrefabJson(*text);
    if (!json) return {Status::Invalid, nullptr, DisplayName(path) + ": " + json.Error()};

    // The path must be on the stack while Build runs, since nested calls look there for cycles and
    // for the depth. The failures above return before the push, so push and pop stay paired.
    loading.push_back(path);
    PrefabParser parser(*this, path);
    auto prefab = parser.Build(json.Value());
    loading.pop_back();
    if (!prefab) return {Status::Invalid, nullptr, prefab.Error()};
    // Cached before its requests are checked, so templates that name each other find the finished
    // entry instead of loading again.
    cache.emplace(path, prefab.Value());
    loadedNow.push_back(path);
    return {Status::Ok, prefab.Value(), {}};
}

// The queue entry and the returned PrefabRef share one Target, so the handle can be given out now
// and filled in by CheckRequested.
PrefabRef PrefabLibrary::RequestTemplate(std::string path, std::string where) {
    auto target = std::make_shared<PrefabRef::Target>();
    target->path = std::move(path);
    requested.push_back({target, std::move(where)});
    return PrefabRef(std::move(target));
}

std::string PrefabLibrary::CheckRequested() {
    // Index loop: loading a requested template may request more.
    for (size_t i = 0; i < requested.size(); ++i) {
        // A copy, because LoadFile can append to requested and move its elements in memory.
        const Requested r = requested[i];
        const FileLoad load = LoadFile(r.target->path);
        switch (load.status) {
            case Status::Ok:
                if (load.prefab->IsScene())
                    return fmt::format("{}: \"{}\" is a scene file, not a template", r.where,
                                       r.target->path);
                r.target->prefab = load.prefab;
                break;
            case Status::NotFound:
                return fmt::format("{}: template \"{}\" not found", r.where, r.target->path);
            case Status::Cycle:  // nothing is being loaded here
            case Status::Invalid:
                return fmt::format("{} (named by {})", load.error, r.where);
        }
    }
    return {};
}

}  // namespace platform
