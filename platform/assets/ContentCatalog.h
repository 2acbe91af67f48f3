#pragma once
// The content catalog: which pack holds each key, and where each pack is, how large it is and
// what its SHA-256 is. Written by the pack build (build/content/catalog.json), served by the
// game server, cached on the device. Parsing checks everything a downloaded file could get
// wrong, so the rest of the content system trusts a parsed catalog.
#include "platform/engine/Outcome.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ContentCatalog {
public:
    struct Pack {
        std::string name;
        std::string address;              ///< relative to the server base: "/content/packs/x.zip"
        std::uint64_t size = 0;           ///< bytes
        std::string sha256;               ///< lower-case hex
        std::vector<std::string> assets;  ///< entry names, sorted
    };

    std::string id;       ///< names the catalog in update checks
    std::string version;  ///< changes whenever any pack or key changes
    std::map<std::string, Pack, std::less<>> packs;
    std::map<std::string, std::string, std::less<>> keys;  ///< asset key -> pack name
    /// A label key names every asset of its packs.
    std::map<std::string, std::vector<std::string>, std::less<>> labels;

    static Outcome<ContentCatalog> Parse(std::string_view text);
    /// Canonical JSON (sorted keys, two-space indent, trailing newline): same catalog, same bytes.
    std::string ToJson() const;
    /// The SHA-256 of the catalog without its version, which the pack build uses as version.
    std::string ComputeVersion() const;

    /// The assets a key names, each with its pack; nothing when the catalog does not know it.
    struct AssetRef {
        std::string key;  ///< the asset's own key (its entry name)
        std::string pack;
    };
    std::optional<std::vector<AssetRef>> Resolve(std::string_view key) const;
    const Pack* FindPack(std::string_view name) const;

    static bool ValidPackName(std::string_view name);
    static constexpr std::string_view ADDRESS_PREFIX = "/content/";
};

}  // namespace platform
