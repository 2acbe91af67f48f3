/*
 * Works out which files of a content folder go into which pack. Read lists the pack folders, and
 * ReadPack combines the optional description with the files that Collect finds, first in the named
 * sources and then in the pack's own folder. Read then makes sure that no entry name belongs to
 * two packs. OwnedFolders walks the same folders but reports content paths instead of files, and
 * it carries on past a broken description where Read would fail.
 */
#include "platform/assets/PackSources.h"

#include "platform/assets/ContentCatalog.h"
#include "platform/assets/PackArchive.h"
#include "platform/prefabs/PrefabJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Regular files below `folder`, hidden ones left out, by their path relative to `root`.
Outcome<void> Collect(const fs::path& root, const fs::path& folder, bool skipDescription,
                      std::map<std::string, fs::path>& files) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string leaf = it->path().filename().string();
        if (leaf.starts_with('.')) {
            // Skipping the entry alone would still descend into a hidden folder and pack its
            // files, since only the last part of the path is tested.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        // This has to come before the regular file test, which follows links and would accept a
        // link to a file.
        if (it->is_symlink())
            return Outcome<void>::Failure(
                fmt::format("{}: links are not packed", it->path().string()));
        if (!it->is_regular_file()) continue;
        // Only the description directly in the pack's folder is left out; a pack.json deeper down
        // is packed like other files.
        if (skipDescription && it->path().parent_path() == folder &&
            leaf == PackSources::DESCRIPTION)
            continue;
        // With root "data", the file "data/themes/City/a.json" becomes "themes/City/a.json".
        const std::string name = fs::relative(it->path(), root).generic_string();
        if (auto safe = PackArchive::CheckEntryName(name); !safe) return safe;
        // When sources of one pack overlap, as "themes" and "themes/City" do, the second visit
        // finds the name present and changes nothing.
        files.emplace(name, it->path());
    }
    // An error ends the loop just as the last file does, so it is tested here to keep a partial
    // list from passing as complete.
    if (error)
        return Outcome<void>::Failure(fmt::format("{}: {}", folder.string(), error.message()));
    return Outcome<void>::Success();
}

Outcome<void> ReadDescription(const fs::path& file, PackSources::Pack& pack) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto json = ParsePrefabJson(text.str());
    if (!json) return Outcome<void>::Failure(fmt::format("{}: {}", file.string(), json.Error()));
    const PrefabJson& root = json.Value();
    // Appends the texts of one list to out. An absent key counts as an empty list, and items
    // before a bad one stay in out.
    auto strings = [&](const char* key, std::vector<std::string>& out) -> Outcome<void> {
        if (!root.contains(key)) return Outcome<void>::Success();
        if (!root.at(key).is_array())
            return Outcome<void>::Failure(
                fmt::format("{}: \"{}\" is not a list", file.string(), key));
        for (const PrefabJson& item : root.at(key)) {
            if (!item.is_string())
                return Outcome<void>::Failure(
                    fmt::format("{}: \"{}\" holds a non-text", file.string(), key));
            out.push_back(item.get<std::string>());
        }
        return Outcome<void>::Success();
    };
    // Refusing unknown keys makes a slip such as "source" fail instead of silently dropping the
    // folder.
    for (const auto& [key, value] : root.items())
        if (key != "sources" && key != "labels")
            return Outcome<void>::Failure(
                fmt::format("{}: unknown key \"{}\"", file.string(), key));
    if (auto s = strings("sources", pack.folders); !s) return s;
    return strings("labels", pack.labels);
}

Outcome<PackSources::Pack> ReadPack(const fs::path& root, const fs::path& folder) {
    using R = Outcome<PackSources::Pack>;
    PackSources::Pack pack;
    pack.name = folder.filename().string();
    if (!ContentCatalog::ValidPackName(pack.name))
        return R::Failure(fmt::format("{}: not a pack name", folder.string()));
    if (fs::exists(folder / PackSources::DESCRIPTION))
        if (auto read = ReadDescription(folder / PackSources::DESCRIPTION, pack); !read)
            return R::Failure(read.Error());
    for (const std::string& source : pack.folders) {
        // The source is joined to root below, where ".." would climb out of the content folder and
        // an absolute path would replace root altogether.
        if (auto safe = PackArchive::CheckEntryName(source); !safe)
            return R::Failure(fmt::format("pack {}: source {}", pack.name, safe.Error()));
        if (!fs::is_directory(root / source))
            return R::Failure(
                fmt::format("pack {}: source \"{}\" is not a folder", pack.name, source));
        if (auto c = Collect(root, root / source, false, pack.files); !c)
            return R::Failure(c.Error());
    }
    if (auto c = Collect(root, folder, true, pack.files); !c) return R::Failure(c.Error());
    // Added after the loop above, which would otherwise collect the pack's own folder with its
    // pack.json.
    pack.folders.push_back(fs::relative(folder, root).generic_string());
    // A description without sources, alone in its folder, ends up here.
    if (pack.files.empty()) return R::Failure(fmt::format("pack {}: no files", pack.name));
    return R::Success(std::move(pack));
}

}  // namespace

Outcome<std::vector<PackSources::Pack>> PackSources::Read(const fs::path& contentRoot) {
    using R = Outcome<std::vector<Pack>>;
    std::vector<Pack> packs;
    const fs::path folder = contentRoot / FOLDER;
    // Content without a packs folder is valid and yields an empty list.
    if (!fs::is_directory(folder)) return R::Success({});
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_directory() && !entry.path().filename().string().starts_with('.'))
            folders.push_back(entry.path());
    // Directory order is unspecified; sorting gives the packs, and the catalog lists built from
    // them, a stable order.
    std::sort(folders.begin(), folders.end());
    std::set<std::string> taken;
    for (const fs::path& path : folders) {
        auto pack = ReadPack(contentRoot, path);
        if (!pack) return R::Failure(pack.Error());
        // Names are unique within a pack because files is a map, so a failed insert means that an
        // earlier pack has the name.
        for (const auto& [name, file] : pack.Value().files)
            if (!taken.insert(name).second)
                return R::Failure(fmt::format("{} is taken by two packs", name));
        packs.push_back(std::move(pack).Value());
    }
    return R::Success(std::move(packs));
}

std::vector<std::string> PackSources::OwnedFolders(const fs::path& contentRoot) {
    std::vector<std::string> owned;
    const fs::path folder = contentRoot / FOLDER;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return owned;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (!entry.is_directory()) continue;
        Pack pack;
        // The result is dropped on purpose: with sources ["a", 5] the reading fails at 5, but "a"
        // is already in pack.folders and still counts as owned, as does the pack's own folder.
        if (fs::exists(entry.path() / DESCRIPTION))
            (void)ReadDescription(entry.path() / DESCRIPTION, pack);
        for (const std::string& source : pack.folders)
            if (PackArchive::CheckEntryName(source)) owned.push_back(source);
        owned.push_back(fs::relative(entry.path(), contentRoot).generic_string());
    }
    return owned;
}

}  // namespace platform
