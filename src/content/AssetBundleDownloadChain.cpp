/*
 * Runs the content update as a chain of coroutines: check the catalogs, update those the check
 * lists, ask for the download size, then load the keys while publishing progress once per frame.
 * Both branches of the check end in DownloadPreLoadedAssets. A step awaits its handle, takes what
 * it needs from the outcome, and only then releases the handle. The void steps report errors
 * through Fail, whereas GetDownloadSize throws and its caller gets the error as a failed outcome.
 */
#include "content/AssetBundleDownloadChain.h"

#include "content/GameContent.h"
#include "platform/assets/ContentSystem.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/Log.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Korvane {

using platform::Log;

void AssetBundleDownloadChain::OnCreate() {
    GameContent::Ensure();
}

platform::ContentSystem* AssetBundleDownloadChain::Content() {
    return GameContent::Ensure();
}

// Binary megabytes: 13107200 bytes give 12.5.
double AssetBundleDownloadChain::ConvertBytesToMegabytes(std::int64_t bytes) {
    return static_cast<double>(bytes) / 1024.0 / 1024.0;
}

std::string AssetBundleDownloadChain::FormatDownloadProgress(double downloaded, double total) {
    return fmt::format("{:.2f}/{:.2f}", downloaded, total);
}

// Leaves progress untouched, so a failed chain stays at the last value shown.
void AssetBundleDownloadChain::Fail(const std::string& why) {
    failure = why;
    Log::Error("content download failed: {}", why);
}

void AssetBundleDownloadChain::CheckForCatalogUpdate() {
    // Stopping the stored task first makes a second call restart the chain instead of running two
    // that write the same progress fields.
    StopTask(chain);
    failure.clear();
    chain = StartTask(RunChain());
}

platform::Task<void> AssetBundleDownloadChain::RunChain() {
    platform::ContentSystem* content = Content();
    if (!content) co_return Fail("there is no content system");
    auto check = content->CheckForCatalogUpdates();
    co_await check.WhenDone();
    // Taken by value because the handle is released on the next line while the result is still
    // read below.
    const auto result = check.Result();
    check.Release();
    if (!result) co_return Fail(result.Error());
    Log::Info("Catalog update result: {0}", result.Value().size());
    if (!result.Value().empty()) {
        // The awaited step records its own failure through Fail, so its outcome is not examined
        // here.
        co_await UpdateCatalogs(result.Value());
    } else {
        SetLog("Downloading resources...");
        co_await DownloadPreLoadedAssets(preLoadingAssetsKey);
    }
}

platform::Task<void> AssetBundleDownloadChain::UpdateCatalogs(std::vector<std::string> catalogs) {
    platform::ContentSystem* content = Content();
    if (!content) co_return Fail("there is no content system");
    auto update = content->UpdateCatalogs(std::move(catalogs));
    co_await update.WhenDone();
    const bool updated = update.Result().Ok();
    // Copied out before Release, since the text is needed afterwards.
    const std::string why = update.Result().Error();
    update.Release();
    if (!updated) co_return Fail(why);
    SetLog("Downloading resources...");
    co_await DownloadPreLoadedAssets(preLoadingAssetsKey);
}

platform::Task<std::int64_t> AssetBundleDownloadChain::GetDownloadSize(
    std::vector<std::string> catalogs) {
    platform::ContentSystem* content = Content();
    if (!content) throw std::runtime_error("there is no content system");
    auto size = content->GetDownloadSize(std::move(catalogs));
    co_await size.WhenDone();
    const auto result = size.Result();
    size.Release();
    // Throwing is how a task that returns a value reports failure; the awaiting side sees it as an
    // outcome without a value.
    if (!result) throw std::runtime_error(result.Error());
    co_return static_cast<std::int64_t>(result.Value());
}

platform::Task<void> AssetBundleDownloadChain::DownloadPreLoadedAssets(
    std::vector<std::string> contentToDownload) {
    const auto size = co_await GetDownloadSize(contentToDownload);
    if (!size) co_return Fail(size.Error());
    Log::Info("***********DownloadSize: {0} ******************", size.Value());
    // Nothing left to fetch counts as finished: progress jumps to 1 and totalDownloadSize keeps
    // its earlier text.
    if (size.Value() < 1) {
        progress = 1;
        co_return;
    }
    auto load = Content()->LoadAssets(contentToDownload, [](const platform::ContentAsset& asset) {
        Log::Info("Download Asset: {}", asset.key);
    });
    const double total =
        ConvertBytesToMegabytes(static_cast<std::int64_t>(load.GetDownloadStatus().totalBytes));
    double downloaded = 0;
    while (!load.IsDone()) {
        // A total of 0 would make the division meaningless, so progress stays at 0 until the load
        // is done.
        progress = total > 0 ? static_cast<float>(downloaded / total) : 0.0f;
        downloaded = ConvertBytesToMegabytes(
            static_cast<std::int64_t>(load.GetDownloadStatus().downloadedBytes));
        totalDownloadSize = FormatDownloadProgress(downloaded, total);
        // Yields once per pass; without it the loop would block the frame and the load could not
        // be seen advancing.
        co_await platform::NextFrame{};
    }
    const bool loaded = load.Result().Ok();
    const std::string why = load.Result().Error();
    load.Release();
    if (!loaded) co_return Fail(why);
    // When the class does not repeat, the load's own outcome is final and the second size query is
    // skipped.
    if (RepeatsWhileMissing()) {
        const auto still = co_await GetDownloadSize(contentToDownload);
        if (!still) co_return Fail(still.Error());
        if (still.Value() > 0) {
            SetLog("Importing resources...");
            StartTask(DownloadPreLoadedAssets(contentToDownload));
        }
    }
    progress = 1;
    Log::Info("******* Download completed **************");
}

}  // namespace Korvane
