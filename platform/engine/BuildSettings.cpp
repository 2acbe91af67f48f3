/*
 * Holds the settings as one process-wide JSON object and reads them through typed getters. Load
 * merges the two files into a local value, puts it in place of the old settings, and then applies
 * the command-line texts through Set. The getters look up top-level keys and convert leniently,
 * each in its own way. The object has no lock, so Load, Set and Reset must not run while another
 * thread reads.
 */
#include "platform/engine/BuildSettings.h"

#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"

#include <fstream>
#include <sstream>

#ifndef KORVANE_SOURCE_VAR_DIR
// Without a build definition the folder is empty, DefaultOverrideFile() returns an empty path, and
// Load skips that layer.
#define KORVANE_SOURCE_VAR_DIR ""
#endif

namespace platform {
namespace fs = std::filesystem;
using nlohmann::json;
namespace {

json& Settings() {
    static json settings = json::object();
    return settings;
}

bool ReadJsonFile(const fs::path& file, json& out) {
    std::ifstream in(file);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    // The flags turn parse errors into a discarded value instead of an exception and allow
    // comments in the file. `out` is overwritten even on failure, so callers must not use it then.
    out = json::parse(text.str(), nullptr, false, true);
    return !out.is_discarded() && out.is_object();
}

}  // namespace

bool BuildSettings::Load(const fs::path& buildFile, const fs::path& overrideFile,
                         const std::vector<std::string>& overrides) {
    json merged;
    if (!ReadJsonFile(buildFile, merged)) {
        Log::Error("build settings {} missing or not a JSON object", buildFile.string());
        // Loading goes on from an empty object, and the result can still be true: only a malformed
        // override text makes it false.
        merged = json::object();
    }
    std::error_code ec;
    if (!overrideFile.empty() && fs::exists(overrideFile, ec)) {
        json local;
        if (ReadJsonFile(overrideFile, local)) {
            // Nested objects are merged key by key, other values are replaced, and a null in the
            // override file removes the key.
            merged.merge_patch(local);
        } else {
            Log::Error("override file {} is not a JSON object; ignored", overrideFile.string());
        }
    }
    // Must come before the loop, since Set writes into the settings in force; stored later, it
    // would wipe the command-line values.
    Settings() = std::move(merged);
    bool ok = true;
    for (const std::string& item : overrides) {
        // Split at the first "=", so "url=a=b" sets `url` to "a=b".
        const size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0) {
            Log::Error("setting \"{}\" is not key=value", item);
            ok = false;
            continue;
        }
        const std::string value = item.substr(eq + 1);
        // "n=42" stores a number and "n=abc" a string, as abc is not JSON. "n=007" stays a string
        // too, because JSON allows no leading zeros.
        json parsed = json::parse(value, nullptr, false);
        Set(item.substr(0, eq), parsed.is_discarded() ? json(value) : parsed);
    }
    return ok;
}

// Refers to the live object, so later Load, Set and Reset calls show through it.
const json& BuildSettings::All() {
    return Settings();
}

void BuildSettings::Set(std::string_view key, json value) {
    Settings()[std::string(key)] = std::move(value);
}

void BuildSettings::Reset() {
    Settings() = json::object();
}

bool BuildSettings::Has(std::string_view key) {
    return Settings().contains(std::string(key));
}

std::string BuildSettings::GetString(std::string_view key, std::string_view fallback) {
    auto it = Settings().find(std::string(key));
    if (it == Settings().end()) return std::string(fallback);
    if (it->is_string()) return it->get<std::string>();
    // Other types come back as JSON text: 42 as "42", true as "true".
    return it->dump();
}

bool BuildSettings::GetBool(std::string_view key, bool fallback) {
    auto it = Settings().find(std::string(key));
    if (it == Settings().end()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    // The match is exact: "True" or "yes" gives false, not the fallback. The fallback serves
    // missing keys, nulls, arrays and objects.
    if (it->is_string()) return *it == "true" || *it == "1";
    return fallback;
}

int BuildSettings::GetInt(std::string_view key, int fallback) {
    auto it = Settings().find(std::string(key));
    // A number in quotes is not converted and gives the fallback; a fraction is cut, 2.9 to 2.
    if (it == Settings().end() || !it->is_number()) return fallback;
    return it->get<int>();
}

// A lone string counts as a list of one, and array elements that are not strings are dropped.
std::vector<std::string> BuildSettings::GetStringList(std::string_view key) {
    std::vector<std::string> out;
    auto it = Settings().find(std::string(key));
    if (it == Settings().end()) return out;
    if (it->is_string()) {
        out.push_back(it->get<std::string>());
    } else if (it->is_array()) {
        for (const json& v : *it)
            if (v.is_string()) out.push_back(v.get<std::string>());
    }
    return out;
}

fs::path BuildSettings::DefaultBuildFile() {
    return DataFolder::ContentRoot() / "config" / "build.json";
}

fs::path BuildSettings::DefaultOverrideFile() {
    const fs::path var = KORVANE_SOURCE_VAR_DIR;
    return var.empty() ? fs::path{} : var / "build.override.json";
}

}  // namespace platform
