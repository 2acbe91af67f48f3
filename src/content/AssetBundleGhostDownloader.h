#pragma once
// The preloader's silent twin: downloads the configured keys in the background as soon as it
// starts, and lives for the whole run. A second one (from a later scene) removes itself.
#include "content/AssetBundleDownloadChain.h"

namespace Korvane {

class AssetBundleGhostDownloader : public AssetBundleDownloadChain {
public:
    static inline AssetBundleGhostDownloader* Instance = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace Korvane
