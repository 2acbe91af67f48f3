#pragma once
// What the preloader and the background downloader share: bring the content catalog up to
// date, then download the configured keys with progress, in megabytes. A failing step ends the
// chain without setting progress to 1; its reason stays in `failure` until the next chain.
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class ContentSystem;
}

namespace Korvane {

class AssetBundleDownloadChain : public platform::Component {
public:
    std::vector<std::string> preLoadingAssetsKey;  ///< keys to download ahead of play
    float progress = 0;                            ///< 0..1; 1: finished or nothing to do
    std::string totalDownloadSize;  ///< "downloaded/total" megabytes; empty until known
    std::string failure;            ///< why the last chain ended early; empty when it did not

    /// The whole update-and-download chain, fire and forget.
    void CheckForCatalogUpdate();
    platform::Task<void> UpdateCatalogs(std::vector<std::string> catalogs);
    platform::Task<void> DownloadPreLoadedAssets(std::vector<std::string> contentToDownload);
    /// Bytes still to download for the keys; the task fails when the query does.
    platform::Task<std::int64_t> GetDownloadSize(std::vector<std::string> catalogs);

    float GetProgress() const { return progress; }
    const std::string& DownloadProgress() const { return totalDownloadSize; }
    /// Whether a chain is running now.
    bool IsRunning() const { return IsTaskRunning(chain); }

    static double ConvertBytesToMegabytes(std::int64_t bytes);
    /// "12.50/40.00" for 12.5 of 40 megabytes.
    static std::string FormatDownloadProgress(double downloaded, double total);

    void OnCreate() override;

protected:
    /// The stage shown to the player; only the preloader shows it.
    virtual void SetLog(const std::string&) {}
    /// After a load, check again and download what is still missing (the preloader).
    virtual bool RepeatsWhileMissing() const { return false; }

private:
    platform::Task<void> RunChain();
    void Fail(const std::string& why);
    platform::ContentSystem* Content();

    platform::TaskHandle chain;
};

}  // namespace Korvane
