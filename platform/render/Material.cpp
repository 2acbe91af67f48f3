/*
 * Holds named shader values per material, and a program-wide library that reads each material from
 * a JSON file under the content folder. Loading records the name first, then parses and checks the
 * file, and stores a material under that name only once it has read completely. The library owns
 * the materials, so the plain pointers it hands out last until the library is cleared or the name
 * is created again.
 */
#include "platform/render/Material.h"

#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/FieldCodec.h"
#include "platform/prefabs/PrefabJson.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace platform {

void Material::SetVector(std::string_view property, Vector4 value) {
    vectors.insert_or_assign(std::string(property), value);
}

// An unset name and a stored zero vector read the same here; HasVector tells them apart.
Vector4 Material::GetVector(std::string_view property) const {
    auto found = vectors.find(property);
    return found == vectors.end() ? Vector4{} : found->second;
}

bool Material::HasVector(std::string_view property) const {
    return vectors.find(property) != vectors.end();
}

void Material::SetFloat(std::string_view property, float value) {
    floats.insert_or_assign(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto found = floats.find(property);
    return found == floats.end() ? fallback : found->second;
}

Color Material::GetColor(std::string_view property, Color fallback) const {
    auto found = colors.find(property);
    return found == colors.end() ? fallback : found->second;
}

namespace {

struct Entry {
    std::unique_ptr<Material> material;  ///< null: the file failed; not retried
};

// Built on the first call, so it is ready however early a caller loads a material.
std::map<std::string, Entry, std::less<>>& Library() {
    static std::map<std::string, Entry, std::less<>> library;
    return library;
}

// Absent keys keep the defaults. A picture, colors or floats entry of the wrong type is skipped,
// yet one unreadable colour or non-number value inside them fails the whole material.
Outcome<Material> ReadMaterial(std::string_view name, const PrefabJson& json) {
    Material material;
    material.name = std::string(name);
    if (!json.is_object()) return Outcome<Material>::Failure("not a JSON object");
    if (json.contains("color")) {
        auto color = detail::ReadColor(json["color"]);
        if (!color) return Outcome<Material>::Failure("color: " + color.Error());
        material.color = color.Value();
    }
    if (json.contains("picture") && json["picture"].is_string())
        material.picture = json["picture"].get<std::string>();
    if (json.contains("colors") && json["colors"].is_object()) {
        for (const auto& [key, value] : json["colors"].items()) {
            auto color = detail::ReadColor(value);
            if (!color) return Outcome<Material>::Failure(key + ": " + color.Error());
            material.colors.insert_or_assign(key, color.Value());
        }
    }
    if (json.contains("floats") && json["floats"].is_object()) {
        for (const auto& [key, value] : json["floats"].items()) {
            if (!value.is_number()) return Outcome<Material>::Failure(key + ": not a number");
            material.SetFloat(key, value.get<float>());
        }
    }
    return Outcome<Material>::Success(std::move(material));
}

}  // namespace

Material* MaterialLibrary::Load(std::string_view name) {
    auto& library = Library();
    // A hit may hold null from an earlier failure; returning it avoids a second file read and a
    // repeated log line.
    if (auto found = library.find(name); found != library.end())
        return found->second.material.get();
    // Inserted before the file is opened, so both failure returns below leave a null entry behind.
    Entry& entry = library[std::string(name)];
    const auto path = DataFolder::ContentRoot() / (std::string(name) + ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("material {}: {} is missing", name, path.string());
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto json = ParsePrefabJson(text.str());
    auto material =
        json ? ReadMaterial(name, json.Value()) : Outcome<Material>::Failure(json.Error());
    if (!material) {
        Log::Error("material {}: {}", name, material.Error());
        return nullptr;
    }
    entry.material = std::make_unique<Material>(std::move(material).Value());
    return entry.material.get();
}

Material& MaterialLibrary::Create(std::string_view name) {
    // Replaces what the name held, a remembered failure included; an earlier instance is
    // destroyed, which ends pointers to it.
    Entry& entry = Library()[std::string(name)];
    entry.material = std::make_unique<Material>();
    entry.material->name = std::string(name);
    return *entry.material;
}

// Forgets failures too, so the next Load tries the files again.
void MaterialLibrary::Clear() {
    Library().clear();
}

}  // namespace platform
