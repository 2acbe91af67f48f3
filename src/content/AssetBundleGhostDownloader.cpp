/*
 * Starts the shared download chain without being asked, but only from the one component that holds
 * Instance.
 */
#include "content/AssetBundleGhostDownloader.h"

#include "platform/engine/SingleInstance.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane {

void AssetBundleGhostDownloader::OnCreate() {
    // A component that loses the claim stops here, before the base class sets up the content
    // system.
    if (!platform::ClaimSingleInstance(Instance, this)) return;
    AssetBundleDownloadChain::OnCreate();
}

void AssetBundleGhostDownloader::OnStart() {
    // Checked again so that a duplicate whose OnStart still runs does not begin a second download.
    if (Instance == this) CheckForCatalogUpdate();
}

void AssetBundleGhostDownloader::OnDestroy() {
    platform::ReleaseSingleInstance(Instance, this);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::AssetBundleGhostDownloader, AssetBundleGhostDownloader,
                         f.Field("preLoadingAssetsKey",
                                 &Korvane::AssetBundleGhostDownloader::preLoadingAssetsKey));
