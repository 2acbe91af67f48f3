/*
 * Turns a content folder into zips and a catalog that describes them. Run reads the pack sources,
 * then BuildPack zips one pack at a time and records its keys, labels, size and hash in the shared
 * catalog. Once the packs are done, Run clears leftovers, checks labels against keys, computes the
 * version and saves catalog.json last, so an earlier failure return leaves the saved catalog as it
 * was.
 */
#include "platform/assets/PackBuild.h"

#include "platform/assets/PackHash.h"
#include "platform/assets/PackSources.h"
#include "platform/assets/PackWriter.h"

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <sstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Leaves an unchanged file alone, so its time stamp does not wake the server's caches.
Outcome<void> WriteIfChanged(const fs::path& file, const std::string& bytes) {
    // ReadFile gives an empty string for a missing file, so existence is tested separately.
    if (fs::exists(file) && ReadFile(file) == bytes) return Outcome<void>::Success();
    const fs::path temporary = file.string() + ".tmp";
    std::ofstream(temporary, std::ios::binary | std::ios::trunc) << bytes;
    std::error_code error;
    fs::rename(temporary, file, error);
    if (error) return Outcome<void>::Failure(fmt::format("cannot write {}", file.string()));
    return Outcome<void>::Success();
}

// The catalog is changed after the zip is written and hashed, so a failure returned here adds
// nothing of this pack to it.
Outcome<void> BuildPack(const PackSources::Pack& source, const fs::path& out,
                        ContentCatalog& catalog) {
    PackWriter writer;
    for (const auto& [name, file] : source.files)
        if (auto added = writer.Add(name, ReadFile(file)); !added)
            return Outcome<void>::Failure(fmt::format("pack {}: {}", source.name, added.Error()));
    const fs::path zip = out / "packs" / (source.name + ".zip");
    if (auto written = writer.Write(zip); !written) return written;
    ContentCatalog::Pack pack;
    pack.name = source.name;
    pack.address = fmt::format("{}packs/{}.zip", ContentCatalog::ADDRESS_PREFIX, source.name);
    // Size and hash come from the finished zip on disk, not from the sources, so they describe the
    // bytes a download has to match.
    pack.size = fs::file_size(zip);
    auto hash = PackHash::OfFile(zip);
    if (!hash) return Outcome<void>::Failure(hash.Error());
    pack.sha256 = hash.Value();
    for (const auto& [name, file] : source.files) {
        // emplace would keep the first pack for a repeated key, but PackSources::Read has already
        // refused a name that two packs take.
        catalog.keys.emplace(name, source.name);
        pack.assets.push_back(name);
    }
    for (const std::string& label : source.labels)
        catalog.labels[label].push_back(source.name);
    catalog.packs.emplace(source.name, std::move(pack));
    return Outcome<void>::Success();
}

}  // namespace

Outcome<ContentCatalog> PackBuild::Run(const fs::path& contentRoot, const fs::path& outFolder,
                                       const std::string& catalogId) {
    using R = Outcome<ContentCatalog>;
    auto sources = PackSources::Read(contentRoot);
    if (!sources) return R::Failure(sources.Error());
    std::error_code error;
    fs::create_directories(outFolder / "packs", error);
    if (error) return R::Failure(fmt::format("cannot create {}", (outFolder / "packs").string()));
    ContentCatalog catalog;
    catalog.id = catalogId;
    std::set<std::string> written;
    for (const PackSources::Pack& source : sources.Value()) {
        if (auto built = BuildPack(source, outFolder, catalog); !built)
            return R::Failure(built.Error());
        written.insert(source.name + ".zip");
    }
    // Whatever this run did not write goes, including a ".zip.tmp" left by an interrupted build.
    for (const fs::directory_entry& entry : fs::directory_iterator(outFolder / "packs"))
        if (!written.contains(entry.path().filename().string())) fs::remove(entry.path(), error);
    // This waits until the packs are all in, because a label of the first pack can clash with a
    // key of the last.
    for (const auto& [label, packs] : catalog.labels)
        if (catalog.keys.contains(label))
            return R::Failure(fmt::format("label {} is also a key", label));
    // Computed earlier, the version would come from a partly filled catalog.
    catalog.version = catalog.ComputeVersion();
    if (auto saved = WriteIfChanged(outFolder / "catalog.json", catalog.ToJson()); !saved)
        return R::Failure(saved.Error());
    return R::Success(std::move(catalog));
}

}  // namespace platform
