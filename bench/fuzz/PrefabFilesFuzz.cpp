// libFuzzer target: any template or scene file must load to a validated prefab or a failure value
// naming the file, never crash, hang or throw; a failure says why. The file may nest or name the
// project's own files (read once from data/), so the loader's cross-file checks run too. Every
// component type of the program is registered, as the app does, so the game's field readers
// decode the fields of its scenes and templates.
#include "core/GameComponents.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/PrefabLibrary.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <system_error>

namespace {

constexpr const char* FUZZED = "fuzz/Fuzzed.json";

std::optional<std::string> ProjectFile(const std::string& path) {
    static std::map<std::string, std::optional<std::string>> files;
    if (auto it = files.find(path); it != files.end()) return it->second;
    const auto full = std::filesystem::path(KORVANE_SOURCE_TREE) / "data" / path;
    std::optional<std::string> text;
    std::error_code error;
    if (!std::filesystem::is_regular_file(full, error))
        return files.emplace(path, text).first->second;
    if (std::ifstream in(full, std::ios::binary); in)
        text.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return files.emplace(path, std::move(text)).first->second;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::RegisterPlatformComponents();
    Korvane::RegisterGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::PrefabLibrary library([&](const std::string& path) -> std::optional<std::string> {
        if (path == FUZZED) return text;
        return ProjectFile(path);
    });
    auto loaded = library.Load(FUZZED);
    if (!loaded && loaded.Error().empty()) __builtin_trap();
    if (loaded && !loaded.Value()) __builtin_trap();
    return 0;
}
