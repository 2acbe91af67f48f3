/*
 * Wraps the content system's handles in tasks that either yield a value or throw. Each load awaits
 * its handle, copies the outcome, releases the handle and then checks the copy, so the handle is
 * given back on failure too.
 */
#include "content/ContentLoader.h"

#include "content/GameContent.h"
#include "platform/assets/ContentSystem.h"

#include <stdexcept>

namespace Korvane {
namespace {

platform::ContentSystem& Content() {
    platform::ContentSystem* content = GameContent::Ensure();
    // Turns the null that Ensure gives without an engine into an exception, which lets callers use
    // a reference.
    if (!content) throw std::runtime_error("there is no content system");
    return *content;
}

}  // namespace

platform::Task<platform::ContentAsset> ContentLoader::LoadTemplate(std::string key) {
    auto load = Content().LoadAsset(key);
    co_await load.WhenDone();
    const platform::Outcome<platform::ContentAsset> asset = load.Result();
    load.Release();
    if (!asset) throw std::runtime_error(asset.Error());
    // A key can load successfully and still hold no prefab; that counts as a failure here.
    if (!asset.Value().prefab)
        throw std::runtime_error("content key \"" + key + "\" is not a template");
    co_return asset.Value();
}

platform::Task<platform::GameObject*> ContentLoader::InstantiateByKey(std::string key,
                                                                      platform::Transform* parent) {
    auto placing = Content().Instantiate(key, parent);
    co_await placing.WhenDone();
    const platform::Outcome<platform::GameObject*> placed = placing.Result();
    placing.Release();
    if (!placed) throw std::runtime_error(placed.Error());
    co_return placed.Value();
}

platform::Task<void> ContentLoader::LoadTemplates(std::vector<std::string> keys,
                                                  std::vector<platform::ContentAsset>& into) {
    // Awaiting inside the loop keeps the order and loads one key at a time. If the third of five
    // keys fails, the first two stay in the list.
    for (std::string& key : keys) {
        // The key may be moved because the coroutine owns its copy of the list.
        auto asset = co_await LoadTemplate(std::move(key));
        if (!asset) throw std::runtime_error(asset.Error());
        into.push_back(std::move(asset).Value());
    }
}

}  // namespace Korvane
