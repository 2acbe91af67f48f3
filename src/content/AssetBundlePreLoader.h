#pragma once
// Brings the content catalog up to date and downloads the configured keys with visible
// progress, when the download screen asks. The first one created is the shared Instance.
#include "content/AssetBundleDownloadChain.h"

#include <cstdint>
#include <string>

namespace Korvane {

class AssetBundlePreLoader : public AssetBundleDownloadChain {
public:
    static inline AssetBundlePreLoader* Instance = nullptr;

    std::string Log;  ///< the current stage for the player; empty until a chain starts

    /// The download size still needed for preLoadingAssetsKey.
    platform::Task<std::int64_t> GetSize();

    void OnCreate() override;
    void OnDestroy() override;

protected:
    void SetLog(const std::string& text) override { Log = text; }
    bool RepeatsWhileMissing() const override { return true; }
};

}  // namespace Korvane
