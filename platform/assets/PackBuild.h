#pragma once
// The pack build: each pack source of a content folder (see PackSources) becomes
// OUT/packs/<Name>.zip, and OUT/catalog.json lists every key with its pack and every pack with
// its address, byte size and SHA-256. The same sources give the same bytes. Run by the
// korvane-pack tool at build time.
#include "platform/assets/ContentCatalog.h"
#include "platform/engine/Outcome.h"

#include <filesystem>
#include <string>

namespace platform {

class PackBuild {
public:
    /// Writes the packs and the catalog, removing zips of packs that no longer exist.
    static Outcome<ContentCatalog> Run(const std::filesystem::path& contentRoot,
                                       const std::filesystem::path& outFolder,
                                       const std::string& catalogId = "korvane");
};

}  // namespace platform
