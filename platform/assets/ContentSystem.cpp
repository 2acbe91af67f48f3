/*
 * Answers catalog, key and size questions and moves the system from one catalog version to the
 * next. Two catalogs are kept: `catalog` is in force, `remote` is fetched but not adopted. A check
 * fills `remote`; an update saves it, moves it into `catalog` and then brings the open packs and
 * the cache in line with it. The operations here share one shape: a shared state goes to Run
 * together with a coroutine that finishes it. Resolve turns keys into assets with their packs, the
 * form both size queries and loads work from.
 */
#include "platform/assets/ContentSystem.h"

#include "platform/assets/ContentTaskHelpers.h"
#include "platform/assets/PackSources.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/prefabs/PrefabLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace platform {

using detail::FinishGuard;
using detail::Flat;
namespace {

ContentSystem* current = nullptr;

}  // namespace

ContentSystem::ContentSystem(Engine& owner, ContentSystemOptions given)
    : engine(owner),
      options(std::move(given)),
      cache(options.cacheFolder.empty() ? DataFolder::File("content") : options.cacheFolder) {
    // With nothing read, `catalog` stays empty and only built-in keys resolve until an update
    // adopts one.
    catalog = cache.ReadCatalog();
}

ContentSystem::~ContentSystem() {
    // Tasks owned by this system reach its members through `this`, so they stop before those
    // members are destroyed.
    engine.tasks.StopOwnedBy(this);
    if (current == this) current = nullptr;
}

ContentSystem* ContentSystem::Current() {
    return current;
}

void ContentSystem::SetCurrent(ContentSystem* system) {
    current = system;
}

std::string ContentSystem::BaseAddress() const {
    std::string base = options.baseAddress;
    if (base.empty())
        base = BuildSettings::GetString(
            BuildSettings::GetBool("useStaginAPI") ? "stagingBaseUrl" : "productionBaseUrl");
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

HttpClient* ContentSystem::Http() const {
    return options.http ? options.http : HttpClient::Current();
}

HttpRequest ContentSystem::Request(const std::string& address) const {
    HttpRequest request;
    request.method = HttpMethod::Get;
    request.url = BaseAddress() + address;
    if (options.certificateHandler) request.certificateHandler = options.certificateHandler();
    return request;
}

// Catalogs

Task<Outcome<ContentCatalog>> ContentSystem::FetchCatalog() {
    using R = Outcome<ContentCatalog>;
    HttpClient* http = Http();
    if (!http) co_return R::Failure("content: no HTTP client");
    if (BaseAddress().empty()) co_return R::Failure("content: no content server is configured");
    HttpRequest request = Request(options.catalogAddress);
    request.maxBodyBytes = options.maxCatalogBytes;
    request.timeoutSeconds = options.catalogTimeoutSeconds;
    const HttpResponse response = co_await http->Send(std::move(request));
    if (!response.Succeeded())
        co_return R::Failure(
            fmt::format("content: the catalog could not be fetched: {}",
                        response.error.empty() ? response.statusLine : response.error));
    auto parsed = ContentCatalog::Parse(response.body);
    if (!parsed) co_return R::Failure("content: the remote catalog is unusable: " + parsed.Error());
    co_return parsed;
}

ContentOperation<ContentSystem::Keys> ContentSystem::CheckForCatalogUpdates() {
    auto op = std::make_shared<Op<Keys>>();
    return Run<Keys>(op, RunCheck(op));
}

Task<void> ContentSystem::RunCheck(std::shared_ptr<Op<Keys>> op) {
    FinishGuard<Op<Keys>> guard{op};
    auto fetched = Flat(co_await FetchCatalog());
    if (!fetched) co_return op->Finish(Outcome<Keys>::Failure(fetched.Error()));
    // Stored even when nothing changed; a following update adopts this copy without fetching
    // again.
    remote = std::move(fetched).Value();
    Keys changed;
    // Tests for difference, not order, so a server that went back to a lower version is reported
    // as well.
    if (!catalog || catalog->id != remote->id || catalog->version != remote->version)
        changed.push_back(remote->id);
    op->Finish(Outcome<Keys>::Success(std::move(changed)));
}

ContentOperation<ContentSystem::Keys> ContentSystem::UpdateCatalogs(Keys catalogIds) {
    auto op = std::make_shared<Op<Keys>>();
    return Run<Keys>(op, RunUpdate(op, std::move(catalogIds)));
}

Task<void> ContentSystem::RunUpdate(std::shared_ptr<Op<Keys>> op, Keys ids) {
    FinishGuard<Op<Keys>> guard{op};
    if (ids.empty()) co_return op->Finish(Outcome<Keys>::Success({}));
    if (!remote) {
        auto fetched = Flat(co_await FetchCatalog());
        if (!fetched) co_return op->Finish(Outcome<Keys>::Failure(fetched.Error()));
        remote = std::move(fetched).Value();
    }
    // One unknown id fails the whole update before anything is written, and `remote` stays for
    // another try.
    for (const std::string& id : ids)
        if (id != remote->id)
            co_return op->Finish(
                Outcome<Keys>::Failure(fmt::format("content: no catalog \"{}\" to update", id)));
    // Saved before it is adopted: when the write fails, the catalog in force and the open packs
    // are untouched.
    if (!cache.SaveCatalog(*remote))
        co_return op->Finish(Outcome<Keys>::Failure(fmt::format(
            "content: the catalog cannot be written to {}", cache.CatalogFile().string())));
    catalog = std::move(remote);
    // A moved-from optional still holds a value. Without the reset the next update would skip its
    // fetch and adopt an emptied catalog.
    remote.reset();
    // Compares with `catalog`, so it has to follow the move above.
    CloseChangedPacks();
    cache.RemoveStale(*catalog);
    Log::Info("content: catalog {} now at version {}", catalog->id, catalog->version);
    op->Finish(Outcome<Keys>::Success({catalog->id}));
}

// Keys

bool ContentSystem::IsPackOwned(const std::string& key) {
    if (!ownedFolders) ownedFolders = PackSources::OwnedFolders(DataFolder::ContentRoot());
    // The slash test keeps matches on folder borders: "themes/City" owns "themes/City/a.json" but
    // not "themes/CityHall/a.json".
    return std::any_of(ownedFolders->begin(), ownedFolders->end(), [&](const std::string& folder) {
        return key.size() > folder.size() && key.starts_with(folder) && key[folder.size()] == '/';
    });
}

Outcome<std::vector<ContentSystem::Resolved>> ContentSystem::Resolve(const Keys& keys) {
    using R = Outcome<std::vector<Resolved>>;
    std::vector<Resolved> assets;
    // Shared by all keys, so a label requested together with one of its own assets yields that
    // asset once, at its first position.
    std::set<std::string> seen;
    for (const std::string& key : keys) {
        if (auto refs = catalog ? catalog->Resolve(key) : std::nullopt) {
            for (const ContentCatalog::AssetRef& ref : *refs)
                if (seen.insert(ref.key).second)
                    assets.push_back({ref.key, *catalog->FindPack(ref.pack)});
            continue;
        }
        // Reached only for keys the catalog does not know, so the catalog wins over a file of the
        // same path. The disk is asked last, after the path check and the ownership check have
        // passed.
        const bool builtIn = PrefabLibrary::CheckPath(key).Ok() && !IsPackOwned(key) &&
                             std::filesystem::is_regular_file(DataFolder::ContentRoot() / key);
        if (builtIn) {
            if (seen.insert(key).second) assets.push_back({key, std::nullopt});
            continue;
        }
        if (IsPackOwned(key))
            return R::Failure(fmt::format(
                "content key \"{}\" belongs to a pack the catalog in force does not name{}", key,
                catalog ? "" : " (no catalog yet: check for catalog updates first)"));
        return R::Failure(
            fmt::format("content key \"{}\" is not in the content catalog and not "
                        "built in",
                        key));
    }
    return R::Success(std::move(assets));
}

// Sizes

ContentOperation<std::uint64_t> ContentSystem::GetDownloadSize(Keys keys) {
    auto op = std::make_shared<Op<std::uint64_t>>();
    return Run<std::uint64_t>(op, RunSize(op, std::move(keys)));
}

Task<void> ContentSystem::RunSize(std::shared_ptr<Op<std::uint64_t>> op, Keys keys) {
    FinishGuard<Op<std::uint64_t>> guard{op};
    auto resolved = Resolve(keys);
    if (!resolved) co_return op->Finish(Outcome<std::uint64_t>::Failure(resolved.Error()));
    std::set<std::string> counted;
    std::uint64_t needed = 0;
    for (const Resolved& asset : resolved.Value()) {
        if (!asset.pack || !counted.insert(asset.pack->name).second) continue;
        const ContentCatalog::Pack pack = *asset.pack;
        if (cache.KnownGood(pack)) continue;
        const std::filesystem::path file = cache.PackFile(pack);
        // A cached file not yet known good is hashed here. One that passes needs no download; one
        // that fails is deleted and counted below.
        if (PackCache::SizeOf(file) > 0) {
            if (Flat(co_await Verify(pack, file))) {
                cache.MarkGood(pack);
                continue;
            }
            cache.Remove(pack);
        }
        // A partial file lowers the need: 30 of 100 bytes on disk leave 70. The min keeps the
        // unsigned subtraction from wrapping when the partial file is longer than the pack.
        needed += pack.size - std::min(pack.size, PackCache::SizeOf(cache.PartFile(pack)));
    }
    op->Finish(Outcome<std::uint64_t>::Success(needed));
}

}  // namespace platform
