#pragma once
// The build settings (server addresses, staging switch, pinned keys, certificate fingerprint,
// application and SDK keys, app version, package id). Layers, later ones winning:
// data/config/build.json, the local override file, then command-line values. No key or address
// is a literal in code.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class BuildSettings {
public:
    /// Loads the layers; a missing override file is fine, a broken one is logged and skipped.
    /// `overrides` are "key=value" texts; a value that parses as JSON is taken as JSON.
    static bool Load(const std::filesystem::path& buildFile,
                     const std::filesystem::path& overrideFile,
                     const std::vector<std::string>& overrides = {});
    /// The settings now in force (empty until Load or Set).
    static const nlohmann::json& All();
    static void Set(std::string_view key, nlohmann::json value);
    static void Reset();

    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static bool GetBool(std::string_view key, bool fallback = false);
    static int GetInt(std::string_view key, int fallback = 0);
    static std::vector<std::string> GetStringList(std::string_view key);
    static bool Has(std::string_view key);

    /// data/config/build.json under the content root.
    static std::filesystem::path DefaultBuildFile();
    /// var/build.override.json of the source tree (written by scripts/setup), if any.
    static std::filesystem::path DefaultOverrideFile();
};

}  // namespace platform
