#pragma once
// Loads template and scene files: parses and validates a whole file and every file it nests
// or names, then keeps the immutable result by path. A failure is the first error found, with
// the file, the object path inside it and the field:
//     data/ui/Signup.json: SignupScreen/Content/Continue: component Button: unknown field "onClik"
// and nothing of a failed load stays cached, so there is never a half-valid template.
// Main thread only.
#include "platform/engine/Outcome.h"
#include "platform/prefabs/Prefab.h"
#include "platform/prefabs/PrefabJson.h"
#include "platform/prefabs/PrefabRef.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PrefabLibrary {
public:
    /// The text of a file by its path relative to the content root, or nothing when missing.
    using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

    /// Files under `root`.
    explicit PrefabLibrary(std::filesystem::path root);
    /// Files from any source (tests: a map in memory); `displayPrefix` precedes paths in
    /// messages.
    explicit PrefabLibrary(FileReader reader, std::string displayPrefix = "data/");
    PrefabLibrary(const PrefabLibrary&) = delete;
    PrefabLibrary& operator=(const PrefabLibrary&) = delete;

    /// The library over DataFolder::ContentRoot() (looked up at each read), kept for the run.
    static PrefabLibrary& Default();

    /// `path` is relative to the content root: "prefabs/Row.json".
    Outcome<std::shared_ptr<const Prefab>> Load(std::string_view path);
    /// A JSON file of the content, comments allowed (scenes/index.json).
    Outcome<PrefabJson> ReadJson(std::string_view path) const;
    bool Exists(std::string_view path) const;
    /// "data/prefabs/Row.json" for "prefabs/Row.json".
    std::string DisplayName(std::string_view path) const;
    void Clear();

    /// A path inside the content folder, with no "..", "." or empty parts and no leading "/".
    static Outcome<std::string> CheckPath(std::string_view path);

    static constexpr size_t MAX_FILE_BYTES = 16 * 1024 * 1024;
    static constexpr size_t MAX_NESTED_FILES = 32;  ///< depth of templates within templates

private:
    friend class PrefabParser;

    enum class Status { Ok, NotFound, Cycle, Invalid };
    struct FileLoad {
        Status status = Status::Ok;
        std::shared_ptr<const Prefab> prefab;
        std::string error;  ///< complete message (Invalid, NotFound) or the cycle (Cycle)
    };
    FileLoad LoadFile(const std::string& path);
    /// A template named by a field: checked when the outermost load is complete, so that
    /// templates may name each other (or themselves) without forming a nesting cycle.
    PrefabRef RequestTemplate(std::string path, std::string where);
    std::string CheckRequested();

    FileReader reader;
    std::string displayPrefix;
    std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> cache;
    std::vector<std::string> loading;    ///< files being parsed, outermost first
    std::vector<std::string> loadedNow;  ///< cached by the load in progress
    struct Requested {
        std::shared_ptr<PrefabRef::Target> target;
        std::string where;  ///< "data/a.json: A/B: component X: field \"y\""
    };
    std::vector<Requested> requested;
    bool busy = false;
};

}  // namespace platform
