// libFuzzer target: any downloaded catalog text must parse to a catalog or a failure value,
// never crash, hang or throw; a parsed catalog writes canonical JSON that parses to the same
// JSON, and every key and label it holds resolves to packs it holds.
#include "platform/assets/ContentCatalog.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using platform::ContentCatalog;

void CheckResolves(const ContentCatalog& catalog, std::string_view key) {
    const auto refs = catalog.Resolve(key);
    if (!refs) __builtin_trap();
    for (const auto& ref : *refs)
        if (!catalog.FindPack(ref.pack)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto catalog = ContentCatalog::Parse(text);
    if (!catalog) {
        if (catalog.Error().empty()) __builtin_trap();
        return 0;
    }
    const std::string json = catalog.Value().ToJson();
    auto again = ContentCatalog::Parse(json);
    if (!again || again.Value().ToJson() != json) __builtin_trap();
    static_cast<void>(catalog.Value().ComputeVersion());
    for (const auto& [key, pack] : catalog.Value().keys)
        CheckResolves(catalog.Value(), key);
    for (const auto& [label, packs] : catalog.Value().labels)
        CheckResolves(catalog.Value(), label);
    return 0;
}
