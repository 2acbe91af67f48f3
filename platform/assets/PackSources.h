#pragma once
// The sources of the packs in the built-in content folder: each folder of packs/ is one pack,
// named after the folder. It holds its files directly (entries "packs/<Name>/...") and/or a
// pack.json that names folders of the content it takes, so that content can stay where other
// code edits it:
//     {"sources": ["themes/City"], "labels": ["Themes"]}
// Entry names are paths relative to the content folder, so a template inside a pack names
// another one by the same path it has in data/.
#include "platform/engine/Outcome.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace platform {

class PackSources {
public:
    struct Pack {
        std::string name;
        std::vector<std::string> labels;
        std::vector<std::string> folders;  ///< content paths the pack takes, its own included
        std::map<std::string, std::filesystem::path> files;  ///< entry name -> file
    };

    /// Every pack under root/packs, sorted by name; fails on a broken pack.json, a source that
    /// is not a folder of the content, an unsafe name or an entry two packs both take.
    static Outcome<std::vector<Pack>> Read(const std::filesystem::path& contentRoot);
    /// The content paths owned by packs ("themes/City", "packs/Vehicles"): these are not
    /// built in even though their files are in the content folder.
    static std::vector<std::string> OwnedFolders(const std::filesystem::path& contentRoot);

    static constexpr const char* FOLDER = "packs";
    static constexpr const char* DESCRIPTION = "pack.json";
};

}  // namespace platform
