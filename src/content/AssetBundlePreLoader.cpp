/*
 * Publishes the first preloader as Instance and offers a size query over its configured keys; the
 * download itself comes from the base class.
 */
#include "content/AssetBundlePreLoader.h"

#include "platform/prefabs/ComponentRegistry.h"

#include <stdexcept>

namespace Korvane {

void AssetBundlePreLoader::OnCreate() {
    AssetBundleDownloadChain::OnCreate();
    if (!Instance) Instance = this;
}

void AssetBundlePreLoader::OnDestroy() {
    // Only the holder clears the pointer, so destroying a later preloader leaves the shared one
    // reachable.
    if (Instance == this) Instance = nullptr;
}

platform::Task<std::int64_t> AssetBundlePreLoader::GetSize() {
    auto size = co_await GetDownloadSize(preLoadingAssetsKey);
    // Rethrown so that the caller's outcome carries the original reason.
    if (!size) throw std::runtime_error(size.Error());
    co_return size.Value();
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::AssetBundlePreLoader, AssetBundlePreLoader,
                         f.Field("preLoadingAssetsKey",
                                 &Korvane::AssetBundlePreLoader::preLoadingAssetsKey));
