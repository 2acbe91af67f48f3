/*
 * Turns catalog JSON into a checked in-memory catalog, writes it back, and answers which assets
 * and packs a key stands for. Parsing goes in a fixed order: packs first, then the keys and labels
 * that must name those packs, and the first problem ends it with a failure. Each pack's asset list
 * is not stored in the JSON but rebuilt from the keys. Lookups rely on the links checked while
 * parsing, so code that fills the public maps by hand must keep them consistent.
 */
#include "platform/assets/ContentCatalog.h"

#include "platform/assets/PackArchive.h"
#include "platform/assets/PackHash.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {
namespace {

using Json = nlohmann::json;

// Upper-case digits are refused, so a digest has a single accepted spelling.
bool IsLowerHex(std::string_view text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// An address stays on the content server: a plain path under /content/, nothing that could
// climb out of it or carry a query.
bool ValidAddress(std::string_view address) {
    if (!address.starts_with(ContentCatalog::ADDRESS_PREFIX)) return false;
    // Refusing '%' keeps encoded forms such as "%2e%2e" from passing the path check below as
    // ordinary names.
    if (address.find_first_of("?#\\%") != std::string_view::npos) return false;
    // The leading slash is dropped because the rest is checked as an entry name:
    // "/content/packs/x.zip" is tested as "content/packs/x.zip".
    return PackArchive::CheckEntryName(address.substr(1)).Ok();
}

// Leaves `assets` empty; ParseKeys fills it once all packs are known.
Outcome<ContentCatalog::Pack> ParsePack(const std::string& name, const Json& value) {
    using R = Outcome<ContentCatalog::Pack>;
    if (!ContentCatalog::ValidPackName(name))
        return R::Failure(fmt::format("bad pack name \"{}\"", name));
    if (!value.is_object()) return R::Failure(fmt::format("pack {}: not an object", name));
    ContentCatalog::Pack pack;
    pack.name = name;
    const Json* address = value.contains("address") ? &value.at("address") : nullptr;
    if (!address || !address->is_string() || !ValidAddress(address->get<std::string>()))
        return R::Failure(fmt::format("pack {}: the address must be a path under {}", name,
                                      ContentCatalog::ADDRESS_PREFIX));
    pack.address = address->get<std::string>();
    // The unsigned test refuses -1, 1.5 and "12" alike, so the conversion below can't wrap or
    // truncate.
    if (!value.contains("size") || !value.at("size").is_number_unsigned())
        return R::Failure(fmt::format("pack {}: no byte size", name));
    pack.size = value.at("size").get<std::uint64_t>();
    if (!value.contains("sha256") || !value.at("sha256").is_string() ||
        !IsLowerHex(value.at("sha256").get<std::string>(), 64))
        return R::Failure(fmt::format("pack {}: no SHA-256", name));
    pack.sha256 = value.at("sha256").get<std::string>();
    return R::Success(std::move(pack));
}

// Needs catalog.packs to be filled already. On failure the catalog is left partly filled, and
// Parse then discards it.
Outcome<void> ParseKeys(const Json& root, ContentCatalog& catalog) {
    if (!root.contains("keys") || !root.at("keys").is_object())
        return Outcome<void>::Failure("no keys");
    for (const auto& [key, pack] : root.at("keys").items()) {
        if (!PackArchive::CheckEntryName(key))
            return Outcome<void>::Failure(fmt::format("bad key \"{}\"", key));
        if (!pack.is_string() || !catalog.FindPack(pack.get<std::string>()))
            return Outcome<void>::Failure(fmt::format("key {}: names no pack of the catalog", key));
        catalog.keys.emplace(key, pack.get<std::string>());
        // Builds the reverse link from pack to assets. The find can't miss, as FindPack has just
        // found the same name.
        catalog.packs.find(pack.get<std::string>())->second.assets.push_back(key);
    }
    // Labels are optional, unlike keys.
    if (!root.contains("labels")) return Outcome<void>::Success();
    if (!root.at("labels").is_object()) return Outcome<void>::Failure("labels: not an object");
    for (const auto& [label, packs] : root.at("labels").items()) {
        // A label may not equal an asset key, because Resolve looks at keys first and would never
        // reach it. An empty pack list is accepted and resolves to no assets.
        if (label.empty() || catalog.keys.contains(label) || !packs.is_array())
            return Outcome<void>::Failure(fmt::format("bad label \"{}\"", label));
        std::vector<std::string>& names = catalog.labels[label];
        for (const Json& pack : packs) {
            if (!pack.is_string() || !catalog.FindPack(pack.get<std::string>()))
                return Outcome<void>::Failure(fmt::format("label {}: names no pack", label));
            names.push_back(pack.get<std::string>());
        }
    }
    return Outcome<void>::Success();
}

// Pack names appear as object keys and asset lists are left out, since Parse restores both. The
// version can be omitted because a hash can't cover itself.
Json ToDocument(const ContentCatalog& catalog, bool withVersion) {
    Json root = Json::object();
    root["id"] = catalog.id;
    if (withVersion) root["version"] = catalog.version;
    Json packs = Json::object();
    for (const auto& [name, pack] : catalog.packs)
        packs[name] = {{"address", pack.address}, {"size", pack.size}, {"sha256", pack.sha256}};
    root["packs"] = std::move(packs);
    Json keys = Json::object();
    for (const auto& [key, pack] : catalog.keys)
        keys[key] = pack;
    root["keys"] = std::move(keys);
    Json labels = Json::object();
    for (const auto& [label, names] : catalog.labels)
        labels[label] = names;
    root["labels"] = std::move(labels);
    return root;
}

}  // namespace

bool ContentCatalog::ValidPackName(std::string_view name) {
    // Refusing a leading dot rules out "." and ".." as well as hidden files; slashes fail the
    // character test below.
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

Outcome<ContentCatalog> ContentCatalog::Parse(std::string_view text) {
    using R = Outcome<ContentCatalog>;
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // turns into a failure.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return R::Failure("the catalog is not JSON");
    ContentCatalog catalog;
    if (!root.contains("id") || !root.at("id").is_string() ||
        root.at("id").get<std::string>().empty())
        return R::Failure("the catalog has no id");
    catalog.id = root.at("id").get<std::string>();
    // Only the type is checked here; the version is not compared with ComputeVersion.
    if (!root.contains("version") || !root.at("version").is_string())
        return R::Failure("the catalog has no version");
    catalog.version = root.at("version").get<std::string>();
    if (!root.contains("packs") || !root.at("packs").is_object())
        return R::Failure("the catalog has no packs");
    for (const auto& [name, value] : root.at("packs").items()) {
        auto pack = ParsePack(name, value);
        if (!pack) return R::Failure(pack.Error());
        catalog.packs.emplace(name, std::move(pack).Value());
    }
    if (auto keys = ParseKeys(root, catalog); !keys) return R::Failure(keys.Error());
    for (auto& [name, pack] : catalog.packs)
        std::sort(pack.assets.begin(), pack.assets.end());
    return R::Success(std::move(catalog));
}

std::string ContentCatalog::ToJson() const {
    return ToDocument(*this, true).dump(2) + "\n";
}

std::string ContentCatalog::ComputeVersion() const {
    // Hashes the compact form, not the indented text of ToJson. Changing the fields or the layout
    // here changes the version of an otherwise equal catalog.
    return PackHash::OfBytes(ToDocument(*this, false).dump());
}

// An asset key gives one entry, a label gives the assets of its packs in the label's order, and an
// unknown key gives nullopt, which differs from the empty list of a label without assets.
std::optional<std::vector<ContentCatalog::AssetRef>> ContentCatalog::Resolve(
    std::string_view key) const {
    if (auto it = keys.find(key); it != keys.end())
        return std::vector<AssetRef>{{it->first, it->second}};
    auto label = labels.find(key);
    if (label == labels.end()) return std::nullopt;
    std::vector<AssetRef> refs;
    // The pack lookup has no end check: it depends on ParseKeys having refused labels that name
    // unknown packs.
    for (const std::string& name : label->second)
        for (const std::string& asset : packs.find(name)->second.assets)
            refs.push_back({asset, name});
    return refs;
}

// The pointer leads into the map, so it lasts only as long as this catalog and that entry do.
const ContentCatalog::Pack* ContentCatalog::FindPack(std::string_view name) const {
    auto it = packs.find(name);
    return it == packs.end() ? nullptr : &it->second;
}

}  // namespace platform
