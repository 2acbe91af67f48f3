#pragma once
// Scene files (data/scenes/<Name>.json) as scene builders: the build order comes from
// data/scenes/index.json and each listed scene that has a file is built from the file's roots.
// A scene file is {"roots": [objects...], ...scene data...}; the scene data (a sky colour,
// spawn points) stays as written for the scene to read through FileOf().
#include "platform/engine/Outcome.h"
#include "platform/prefabs/Prefab.h"
#include "platform/prefabs/PrefabLibrary.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

class SceneFiles {
public:
    struct Report {
        std::vector<std::string> registered;  ///< scenes built from their files
        std::vector<std::string> errors;      ///< one per file that failed, or the index's
        bool Ok() const { return errors.empty(); }
    };

    static constexpr std::string_view INDEX = "scenes/index.json";
    /// "scenes/<Name>.json"
    static std::string PathOf(std::string_view sceneName);

    /// Sets the build order from the index and registers every listed scene that has a file.
    /// A file that fails validation is not registered, so loading that scene is refused (and
    /// logged) instead of starting half-built; its error is in the report and the log. A
    /// listed scene without a file is left for code to register.
    static Report RegisterAll(Engine& engine, PrefabLibrary& library = PrefabLibrary::Default());
    /// Registers one scene file under the scene's name.
    static Outcome<void> Register(Engine& engine, std::string_view sceneName,
                                  PrefabLibrary& library = PrefabLibrary::Default());
    /// The validated file of a scene (for its scene data), or null when it has none.
    static std::shared_ptr<const Prefab> FileOf(std::string_view sceneName,
                                                PrefabLibrary& library = PrefabLibrary::Default());
};

}  // namespace platform
