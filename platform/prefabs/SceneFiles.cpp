/*
 * Turns scene files into builders that the engine's scene list can run by name. RegisterAll reads
 * the index, hands its names over as the build order, then passes each name that has a file to
 * Register, which loads the file and stores a callback that instantiates its roots. ReadIndex vets
 * the names before they become paths. FileOf takes the same route through the library but only
 * hands back the loaded file.
 */
#include "platform/prefabs/SceneFiles.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/Instantiate.h"

#include <fmt/format.h>

#include <algorithm>

namespace platform {
namespace {

// A name becomes part of a file path, so separators and the two dot names are refused: "Level1"
// passes, "maps/Level1" does not.
bool IsSceneName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name != "." && name != "..";
}

// All or nothing: the first bad or repeated entry fails the whole index, and the message gives its
// position counted from 0. An empty array succeeds with no names.
Outcome<std::vector<std::string>> ReadIndex(PrefabLibrary& library) {
    using Result = Outcome<std::vector<std::string>>;
    const auto index = library.ReadJson(SceneFiles::INDEX);
    if (!index) return Result::Failure(index.Error());
    const std::string where = library.DisplayName(SceneFiles::INDEX);
    if (!index.Value().is_array())
        return Result::Failure(fmt::format("{}: expected an array of scene names, got {}", where,
                                           JsonKindName(index.Value())));
    std::vector<std::string> names;
    for (size_t i = 0; i < index.Value().size(); ++i) {
        const PrefabJson& entry = index.Value()[i];
        if (!entry.is_string() || !IsSceneName(entry.get<std::string>()))
            return Result::Failure(
                fmt::format("{}: [{}]: expected a scene name, got {}", where, i, entry.dump()));
        if (std::find(names.begin(), names.end(), entry.get<std::string>()) != names.end())
            return Result::Failure(fmt::format("{}: [{}]: \"{}\" is listed twice", where, i,
                                               entry.get<std::string>()));
        names.push_back(entry.get<std::string>());
    }
    return Result::Success(std::move(names));
}

}  // namespace

std::string SceneFiles::PathOf(std::string_view sceneName) {
    return fmt::format("scenes/{}.json", sceneName);
}

SceneFiles::Report SceneFiles::RegisterAll(Engine& engine, PrefabLibrary& library) {
    Report report;
    auto names = ReadIndex(library);
    if (!names) {
        Log::Error("{}", names.Error());
        report.errors.push_back(names.Error());
        return report;
    }
    // The order holds every listed name, including those without a file and those whose file fails
    // below.
    engine.scenes.SetBuildOrder(names.Value());
    for (const std::string& name : names.Value()) {
        // Checked before Register so that a missing file is skipped quietly, while a file that
        // exists but does not load counts as an error. One failure does not stop the names after
        // it.
        if (!library.Exists(PathOf(name))) continue;
        if (auto registered = Register(engine, name, library); registered) {
            report.registered.push_back(name);
        } else {
            report.errors.push_back(registered.Error());
        }
    }
    return report;
}

Outcome<void> SceneFiles::Register(Engine& engine, std::string_view sceneName,
                                   PrefabLibrary& library) {
    auto fail = [&](std::string why) {
        Log::Error("scene \"{}\" not registered: {}", sceneName, why);
        return Outcome<void>::Failure(std::move(why));
    };
    if (!IsSceneName(sceneName)) return fail(fmt::format("bad scene name \"{}\"", sceneName));
    auto prefab = library.Load(PathOf(sceneName));
    if (!prefab) return fail(prefab.Error());
    if (!prefab.Value()->IsScene())
        return fail(fmt::format("{}: a template, not a scene file (no \"roots\")",
                                library.DisplayName(PathOf(sceneName))));
    std::shared_ptr<const Prefab> file = prefab.Value();
    // The callback holds its own shared pointer, so the file outlives a cleared library. The
    // engine is held by reference and must outlive the registration.
    engine.scenes.Register(std::string(sceneName), [&engine, file](Scene& scene) {
        InstantiateRoots(*file, engine, scene);
    });
    return Outcome<void>::Success();
}

// A bad name, a failed load and a file without roots all give null, and nothing is logged here.
std::shared_ptr<const Prefab> SceneFiles::FileOf(std::string_view sceneName,
                                                 PrefabLibrary& library) {
    if (!IsSceneName(sceneName)) return nullptr;
    auto prefab = library.Load(PathOf(sceneName));
    return prefab && prefab.Value()->IsScene() ? prefab.Value() : nullptr;
}

}  // namespace platform
