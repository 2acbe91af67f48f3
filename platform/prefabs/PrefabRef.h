#pragma once
// A field value naming another template file, for factories that instantiate it later (a row
// of a list, a spawned car). The named file is loaded and validated together with the file
// that holds the reference, so a factory never meets a missing or broken template at run time.
#include <memory>
#include <string>

namespace platform {

class Prefab;

class PrefabRef {
public:
    PrefabRef() = default;

    /// Relative to the content root ("prefabs/Row.json"); empty for no template.
    const std::string& path() const;
    bool empty() const { return !target; }
    /// The template; null when empty, or once the library that loaded it was cleared or
    /// destroyed (the default library keeps every template for the whole run).
    std::shared_ptr<const Prefab> Get() const;

    bool operator==(const PrefabRef& other) const { return path() == other.path(); }

private:
    friend class PrefabLibrary;
    struct Target {
        std::string path;
        std::weak_ptr<const Prefab> prefab;  ///< weak: templates may name each other or themselves
    };
    explicit PrefabRef(std::shared_ptr<Target> shared) : target(std::move(shared)) {}

    std::shared_ptr<Target> target;
};

}  // namespace platform
