/*
 * Manages the files of downloaded content and remembers which pack files have been verified. The
 * caller checks a pack's hash and then calls MarkGood, which notes the file's size and time with
 * that hash; KnownGood later compares these without reading the file again. The verdicts live in
 * memory, so a new run starts with none. The catalog is saved and read separately from them.
 */
#include "platform/assets/PackCache.h"

#include "platform/engine/Log.h"

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

PackCache::PackCache(fs::path root) : folder(std::move(root)) {}

fs::path PackCache::PackFile(const ContentCatalog::Pack& pack) const {
    return folder / "packs" / (pack.name + ".zip");
}

fs::path PackCache::PartFile(const ContentCatalog::Pack& pack) const {
    // Sixteen hex digits are 64 bits of the hash, enough to tell versions of one pack apart while
    // keeping the name short.
    return folder / "packs" / (pack.name + "-" + pack.sha256.substr(0, 16) + ".part");
}

// A missing catalog and one that does not parse look the same to the caller; the second is also
// logged.
std::optional<ContentCatalog> PackCache::ReadCatalog() const {
    std::ifstream in(CatalogFile(), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    auto catalog = ContentCatalog::Parse(text.str());
    if (!catalog) {
        Log::Error("content: the cached catalog is unusable ({}); ignoring it", catalog.Error());
        return std::nullopt;
    }
    return std::move(catalog).Value();
}

bool PackCache::SaveCatalog(const ContentCatalog& catalog) const {
    std::error_code error;
    fs::create_directories(folder / "packs", error);
    const fs::path temporary = CatalogFile().string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << catalog.ToJson();
        // Buffered data may fail only when it is flushed, so the stream is tested afterwards. The
        // inner block closes the file before the rename.
        out.flush();
        if (!out) return false;
    }
    fs::rename(temporary, CatalogFile(), error);
    return !error;
}

std::uint64_t PackCache::SizeOf(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    return error ? 0 : size;
}

// sha256 stays empty here; MarkGood fills it in.
std::optional<PackCache::Verdict> PackCache::Stamp(const fs::path& file) const {
    std::error_code error;
    Verdict stamp;
    stamp.size = fs::file_size(file, error);
    if (error) return std::nullopt;
    stamp.time = fs::last_write_time(file, error);
    if (error) return std::nullopt;
    return stamp;
}

bool PackCache::KnownGood(const ContentCatalog::Pack& pack) const {
    auto it = good.find(pack.name);
    if (it == good.end() || it->second.sha256 != pack.sha256) return false;
    auto now = Stamp(PackFile(pack));
    return now && now->size == it->second.size && now->time == it->second.time;
}

// Nothing is hashed here, so call it only after the file's hash matched pack.sha256.
void PackCache::MarkGood(const ContentCatalog::Pack& pack) {
    auto stamp = Stamp(PackFile(pack));
    if (!stamp) return;
    stamp->sha256 = pack.sha256;
    good[pack.name] = *stamp;
}

void PackCache::Remove(const ContentCatalog::Pack& pack) {
    good.erase(pack.name);
    std::error_code ignored;
    fs::remove(PackFile(pack), ignored);
}

void PackCache::RemoveStale(const ContentCatalog& catalog) const {
    std::set<fs::path> keep;
    for (const auto& [name, pack] : catalog.packs) {
        keep.insert(PackFile(pack).filename());
        // A partial file of an older version has another hash in its name, so it is not kept.
        keep.insert(PartFile(pack).filename());
    }
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / "packs", error))
        if (!keep.contains(entry.path().filename())) fs::remove(entry.path(), error);
}

}  // namespace platform
