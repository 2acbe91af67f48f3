#pragma once
// The content system's folder in the data folder: the adopted catalog, the verified packs and
// the partial downloads. A pack file counts only once its SHA-256 matched the catalog; that
// verdict is remembered for the run with the file's size and time, so a file changed on disk
// is checked again. Main thread only.
#include "platform/assets/ContentCatalog.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace platform {

class PackCache {
public:
    explicit PackCache(std::filesystem::path folder);

    const std::filesystem::path& Folder() const { return folder; }
    std::filesystem::path CatalogFile() const { return folder / "catalog.json"; }
    std::filesystem::path PackFile(const ContentCatalog::Pack& pack) const;
    /// Named after the pack's hash, so a partial download never resumes into another version.
    std::filesystem::path PartFile(const ContentCatalog::Pack& pack) const;

    /// The adopted catalog, if one was saved and still parses.
    std::optional<ContentCatalog> ReadCatalog() const;
    bool SaveCatalog(const ContentCatalog& catalog) const;

    /// The pack file is there and was verified against this catalog entry in this run.
    bool KnownGood(const ContentCatalog::Pack& pack) const;
    void MarkGood(const ContentCatalog::Pack& pack);
    /// Deletes the pack file and forgets its verdict.
    void Remove(const ContentCatalog::Pack& pack);
    /// Deletes pack and partial files the catalog no longer names.
    void RemoveStale(const ContentCatalog& catalog) const;

    static std::uint64_t SizeOf(const std::filesystem::path& file);  ///< 0 when missing

private:
    struct Verdict {
        std::uint64_t size = 0;
        std::filesystem::file_time_type time;
        std::string sha256;
    };
    std::optional<Verdict> Stamp(const std::filesystem::path& file) const;

    std::filesystem::path folder;
    std::map<std::string, Verdict> good;  ///< pack name -> what was verified
};

}  // namespace platform
