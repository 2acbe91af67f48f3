/*
 * Walks a content folder, parses every .json file found and loads those that are templates by
 * folder or by shape, gathering errors instead of stopping at the first.
 */
#include "platform/prefabs/ContentCheck.h"

#include "platform/prefabs/SceneFiles.h"

#include <algorithm>
#include <system_error>

namespace platform {
namespace fs = std::filesystem;
namespace {

bool InTemplateFolder(const std::string& path) {
    // The scene list and the UI style sheet are data of their own, not templates.
    if (path == SceneFiles::INDEX || path == "ui/theme.json") return false;
    // For "a/b.json" this is "a". Without a slash it is the whole path, which the size test below
    // rejects.
    const std::string_view top = std::string_view(path).substr(0, path.find('/'));
    return top.size() < path.size() &&
           std::find(ContentCheck::TEMPLATE_FOLDERS.begin(), ContentCheck::TEMPLATE_FOLDERS.end(),
                     top) != ContentCheck::TEMPLATE_FOLDERS.end();
}

bool LooksLikeTemplate(const PrefabJson& json) {
    if (!json.is_object()) return false;
    // One of these keys is enough, so a template outside the usual folders is still checked.
    for (const char* key : {"roots", "components", "children", "prefab"})
        if (json.contains(key)) return true;
    return false;
}

}  // namespace

ContentCheck::Result ContentCheck::Run(const fs::path& root, PrefabLibrary& library) {
    Result result;
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code the walk ends on a failure instead of throwing; files found before it
    // are still checked.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(it->path().lexically_relative(root).generic_string());
    if (ec) result.errors.push_back(root.string() + ": " + ec.message());
    // Directory order is unspecified; sorting keeps the report the same between runs.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        const auto json = library.ReadJson(file);
        if (!json) {
            // Broken JSON counts as an error even in a file that is no template.
            result.errors.push_back(json.Error());
            continue;
        }
        if (!InTemplateFolder(file) && !LooksLikeTemplate(json.Value())) continue;
        result.checked.push_back(file);
        if (auto loaded = library.Load(file); !loaded) result.errors.push_back(loaded.Error());
    }
    return result;
}

}  // namespace platform
