// The content system's packs: download, verification, opening and loading assets.
#include "platform/assets/ContentSystem.h"

#include "platform/assets/ContentTaskHelpers.h"
#include "platform/assets/PackArchive.h"
#include "platform/assets/PackHash.h"
#include "platform/assets/PackHold.h"
#include "platform/assets/PackSources.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/NetworkActivity.h"
#include "platform/http/HttpClient.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/PrefabLibrary.h"

#include <fmt/format.h>

#include <chrono>
#include <fstream>
#include <future>
#include <set>
#include <sstream>

namespace platform {

using detail::FinishGuard;
using detail::Flat;

namespace fs = std::filesystem;

// Brings pack files to disk, checks them and turns their entries into assets. A load resolves its
// keys, then for each pack named calls EnsurePack, which accepts a verified cached file or joins a
// download, and only then reads entries through LoadResolved and Open. LoadAsset is built on
// LoadAssets, and Instantiate on LoadAsset, so they share one path. The coroutines meet in three
// members: the cache's record of verified packs, the map of downloads in flight and the map of
// open packs. Open does no hashing of its own, so a pack must have passed EnsurePack first.
struct ContentSystem::OpenPack {
    std::string sha256;
    std::shared_ptr<PackArchive> archive;
    std::shared_ptr<PrefabLibrary> library;  ///< templates of the pack, loaded on demand
};

struct ContentSystem::Fetch {
    // Includes the bytes a resumed download started with, so progress does not fall back to zero
    // on a retry.
    std::uint64_t received = 0;  ///< bytes of the pack on disk so far
    // One entry per EnsurePack call waiting on this download; RunFetch completes them with the
    // same result.
    std::vector<Completion<Outcome<void>>> waiters;
};

struct ContentSystem::Progress {
    // Filled once when the load starts, so the total stays fixed while packs arrive.
    std::map<std::string, std::uint64_t> counted;  ///< packs to download -> bytes
    // Names of packs EnsurePack has accepted, whether they came from the cache or the network.
    std::set<std::string> finished;
};

namespace {

// Gives nothing both for a file that cannot be opened and for one above the size limit of a pack
// entry, so callers cannot tell the two apart.
std::optional<std::string> ReadBuiltIn(const std::string& path) {
    std::ifstream in(DataFolder::ContentRoot() / path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (bytes.str().size() > PackArchive::MAX_ENTRY_BYTES) return std::nullopt;
    return bytes.str();
}

// Decides which half of a ContentAsset is filled: prefab for a template, bytes otherwise. The
// match is case-sensitive, so "Car.JSON" is loaded as bytes.
bool IsTemplate(const std::string& key) {
    return key.ends_with(".json");
}

// Uses the non-throwing overload: a file that is already gone or cannot be deleted does not
// interrupt the caller.
void RemoveFile(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

}  // namespace

// Cache and downloads

Task<Outcome<void>> ContentSystem::Verify(const ContentCatalog::Pack pack, fs::path file) {
    // The size is compared first because it is cheap: a truncated file fails here without being
    // hashed.
    if (PackCache::SizeOf(file) != pack.size)
        co_return Outcome<void>::Failure(fmt::format("pack {} is {} bytes, the catalog says {}",
                                                     pack.name, PackCache::SizeOf(file),
                                                     pack.size));
    // Hashing tens of megabytes would stall frames: it runs beside the frame loop. Frames wait
    // for it as for a download, so the fast clock follows the wall clock meanwhile: otherwise
    // a time-out of the game or of a flow passes in a few milliseconds of hashing.
    const NetworkActivity::Scope hashingActivity;
    // The path is captured by value, so the worker thread does not depend on this coroutine's
    // frame. A future from std::async waits for its thread when destroyed, so dropping the
    // coroutine in the middle of a hash blocks until the hash ends.
    auto hashing = std::make_shared<std::future<Outcome<std::string>>>(
        std::async(std::launch::async, [file] { return PackHash::OfFile(file); }));
    // A zero wait only polls; the coroutine gives the frame back between polls.
    while (hashing->wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        co_await NextFrame{};
    const Outcome<std::string> hash = hashing->get();
    if (!hash) co_return Outcome<void>::Failure(hash.Error());
    // A plain text comparison, so both digests must use the same letter case; the catalog's is
    // lower-case hex.
    if (hash.Value() != pack.sha256)
        co_return Outcome<void>::Failure(
            fmt::format("pack {} does not match its SHA-256", pack.name));
    co_return Outcome<void>::Success();
}

// Takes the pack by value because the catalog may be replaced while this coroutine is suspended. A
// pack already marked good returns at once, without touching the file.
Task<Outcome<void>> ContentSystem::EnsurePack(const ContentCatalog::Pack pack) {
    if (cache.KnownGood(pack)) co_return Outcome<void>::Success();
    const fs::path file = cache.PackFile(pack);
    // A size of 0 means there is nothing to verify, and control goes straight to the download.
    if (PackCache::SizeOf(file) > 0) {
        auto verified = Flat(co_await Verify(pack, file));
        if (verified) {
            // Spares later loads the hashing: they leave at the KnownGood test above.
            cache.MarkGood(pack);
            co_return verified;
        }
        Log::Error("content: {}; the cached file is deleted and downloaded again",
                   verified.Error());
        cache.Remove(pack);
    }
    // Downloads are shared by pack name: the first caller creates the entry and starts the task,
    // later ones only add a waiter, so two loads do not write the same partial file.
    std::shared_ptr<Fetch>& fetch = fetches[pack.name];
    const bool start = !fetch;
    if (start) fetch = std::make_shared<Fetch>();
    auto [done, completion] = Future<Outcome<void>>::Make();
    // The waiter is queued before the task starts, so a download that fails immediately still
    // finds it. The fetch reference points into the map and must not be used after Start, since
    // RunFetch may erase the entry.
    fetch->waiters.push_back(std::move(completion));
    if (start) engine.tasks.Start(RunFetch(pack, fetch), this);
    co_return co_await std::move(done);
}

Task<void> ContentSystem::RunFetch(const ContentCatalog::Pack pack, std::shared_ptr<Fetch> fetch) {
    Outcome<void> result = Flat(co_await Download(pack, fetch));
    // The entry leaves the map before the waiters run. A waiter that asks for the pack again then
    // starts a new download instead of joining a finished one, and the list walked below cannot
    // grow. The pointer comparison protects a newer fetch stored under the same name.
    if (auto it = fetches.find(pack.name); it != fetches.end() && it->second == fetch)
        fetches.erase(it);
    for (Completion<Outcome<void>>& waiter : fetch->waiters)
        waiter.Complete(result);
}

Task<Outcome<void>> ContentSystem::Download(const ContentCatalog::Pack pack,
                                            std::shared_ptr<Fetch> fetch) {
    using R = Outcome<void>;
    HttpClient* http = Http();
    if (!http) co_return R::Failure("content: no HTTP client");
    std::error_code error;
    fs::create_directories(cache.Folder() / "packs", error);
    const fs::path part = cache.PartFile(pack);
    // The second pass exists for one case: a resumed download that ended with the wrong size.
    // Other failures return from the first pass.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::uint64_t have = PackCache::SizeOf(part);
        // A partial file longer than the pack cannot be a prefix of it, so it is dropped and the
        // download starts from zero.
        if (have > pack.size) {
            RemoveFile(part);
            have = 0;
        }
        fetch->received = have;
        // A partial file that already has the full size skips the request and goes to
        // verification, for example when an earlier run ended between the last byte and the
        // rename.
        if (have < pack.size) {
            HttpRequest request = Request(pack.address);
            request.downloadPath = part.string();
            request.resumeFrom = have;
            request.stallSeconds = options.packStallSeconds;
            request.onProgress = [fetch, have, size = pack.size](std::uint64_t received,
                                                                 std::uint64_t) {
                // The callback's count covers this request only, so the resumed part is added:
                // with 600 bytes on disk and 150 received, 750 are reported. The cap keeps the
                // figure within the pack's size when a server resends the whole file.
                fetch->received = std::min(size, have + received);
            };
            const HttpResponse response = co_await http->Send(std::move(request));
            if (!response.Succeeded()) {
                const std::uint64_t got = PackCache::SizeOf(part);
                // A refused request leaves nothing worth resuming; a cut transfer does.
                if (response.transportOk || got >= pack.size) RemoveFile(part);
                co_return R::Failure(fmt::format(
                    "pack {}: the download failed after {} of {} bytes: {}", pack.name, got,
                    pack.size, response.error.empty() ? response.statusLine : response.error));
            }
        }
        if (PackCache::SizeOf(part) != pack.size) {
            const std::uint64_t got = PackCache::SizeOf(part);
            RemoveFile(part);
            // A server that ignored the range sent the whole pack again: start over once.
            if (have > 0 && attempt == 0) continue;
            co_return R::Failure(fmt::format("pack {}: the download ended with {} of {} bytes",
                                             pack.name, got, pack.size));
        }
        auto verified = Flat(co_await Verify(pack, part));
        if (!verified) {
            RemoveFile(part);
            co_return R::Failure(verified.Error() + "; the download is deleted");
        }
        // The file takes its final name only after its hash matched, so an interrupted download
        // cannot be mistaken for a cached pack.
        fs::rename(part, cache.PackFile(pack), error);
        if (error)
            co_return R::Failure(
                fmt::format("pack {}: cannot keep it: {}", pack.name, error.message()));
        // The same bytes were hashed under the partial name, so the renamed file needs no second
        // check.
        cache.MarkGood(pack);
        fetch->received = pack.size;
        Log::Info("content: pack {} downloaded ({} bytes)", pack.name, pack.size);
        co_return R::Success();
    }
    co_return R::Failure(fmt::format("pack {}: the download did not complete", pack.name));
}

// Opening and loading

void ContentSystem::CloseChangedPacks() {
    // Erasing drops only this map's reference. Assets already loaded hold the pack themselves and
    // keep using the old content. Without a catalog, every entry is dropped.
    std::erase_if(open, [&](const auto& entry) {
        const ContentCatalog::Pack* now = catalog ? catalog->FindPack(entry.first) : nullptr;
        return !now || now->sha256 != entry.second->sha256;
    });
}

Outcome<std::shared_ptr<ContentSystem::OpenPack>> ContentSystem::Open(
    const ContentCatalog::Pack& pack) {
    using R = Outcome<std::shared_ptr<OpenPack>>;
    // The hash is compared as well as the name, so a pack opened under an earlier catalog is not
    // reused for changed content.
    if (auto it = open.find(pack.name); it != open.end() && it->second->sha256 == pack.sha256)
        return R::Success(it->second);
    auto archive = PackArchive::Open(cache.PackFile(pack));
    if (!archive) {
        cache.Remove(pack);
        return R::Failure(
            fmt::format("pack {}: {}; the cached file is deleted", pack.name, archive.Error()));
    }
    auto opened = std::make_shared<OpenPack>();
    opened->sha256 = pack.sha256;
    opened->archive = std::move(archive).Value();
    // Worked out on the first open and reused for later packs.
    if (!ownedFolders) ownedFolders = PackSources::OwnedFolders(DataFolder::ContentRoot());
    // A template of the pack may nest others of the same pack, or built-in ones.
    PrefabLibrary::FileReader reader = [archive = opened->archive, owned = *ownedFolders](
                                           const std::string& path) -> std::optional<std::string> {
        // The pack's own entry wins over a file in data/. A path in a pack-owned folder that this
        // pack lacks is refused rather than read from data/. The added slash keeps "themes/City"
        // from matching "themes/CityPark/A.json".
        if (archive->Contains(path)) return archive->Read(path);
        for (const std::string& folder : owned)
            if (path.starts_with(folder + "/")) return std::nullopt;
        return ReadBuiltIn(path);
    };
    opened->library =
        std::make_shared<PrefabLibrary>(std::move(reader), "pack " + pack.name + ": ");
    // Replaces an entry with an older hash; holders of the old pack keep it alive.
    open[pack.name] = opened;
    return R::Success(std::move(opened));
}

Outcome<ContentAsset> ContentSystem::LoadBuiltIn(const std::string& key) {
    using R = Outcome<ContentAsset>;
    ContentAsset asset;
    asset.key = key;
    if (IsTemplate(key)) {
        // Built-in templates come from the shared default library. The asset's pack and hold stay
        // empty, which Instantiate relies on to skip the PackHold.
        auto prefab = PrefabLibrary::Default().Load(key);
        if (!prefab) return R::Failure(prefab.Error());
        asset.prefab = std::move(prefab).Value();
        return R::Success(std::move(asset));
    }
    auto bytes = ReadBuiltIn(key);
    if (!bytes) return R::Failure(fmt::format("content key \"{}\": cannot read data/{}", key, key));
    asset.bytes = std::make_shared<const std::string>(std::move(*bytes));
    return R::Success(std::move(asset));
}

Outcome<ContentAsset> ContentSystem::LoadResolved(const Resolved& resolved) {
    using R = Outcome<ContentAsset>;
    if (!resolved.pack) return LoadBuiltIn(resolved.key);
    auto opened = Open(*resolved.pack);
    if (!opened) return R::Failure(opened.Error());
    const std::shared_ptr<OpenPack>& pack = opened.Value();
    // Needed because the library's reader falls back to data/: without this test, a template
    // missing from the pack could be loaded from a built-in file of the same path.
    if (!pack->archive->Contains(resolved.key))
        return R::Failure(fmt::format("pack {} has no {}", resolved.pack->name, resolved.key));
    ContentAsset asset;
    asset.key = resolved.key;
    asset.pack = resolved.pack->name;
    // Holds the whole OpenPack, so archive and library outlive a catalog update for as long as the
    // asset is kept.
    asset.hold = pack;
    if (IsTemplate(resolved.key)) {
        auto prefab = pack->library->Load(resolved.key);
        if (!prefab) return R::Failure(prefab.Error());
        asset.prefab = std::move(prefab).Value();
    } else {
        auto bytes = pack->archive->Read(resolved.key);
        if (!bytes)
            return R::Failure(
                fmt::format("pack {}: {} is unreadable", resolved.pack->name, resolved.key));
        asset.bytes = std::make_shared<const std::string>(std::move(*bytes));
    }
    return R::Success(std::move(asset));
}

DownloadStatus ContentSystem::StatusOf(const Progress& progress) const {
    DownloadStatus status;
    // Finished packs count in full, running ones by bytes received, waiting ones as zero. With
    // packs of 100 and 50 bytes, the first finished and the second at 20, the status is 120 of
    // 150.
    for (const auto& [name, bytes] : progress.counted) {
        status.totalBytes += bytes;
        if (progress.finished.contains(name)) {
            status.downloadedBytes += bytes;
        } else if (auto it = fetches.find(name); it != fetches.end()) {
            status.downloadedBytes += std::min(bytes, it->second->received);
        }
    }
    return status;
}

ContentOperation<std::vector<ContentAsset>> ContentSystem::LoadAssets(
    Keys keys, std::function<void(const ContentAsset&)> onAsset) {
    using Assets = std::vector<ContentAsset>;
    // Keys are resolved before any task starts, so an unknown key gives an operation that has
    // already failed.
    auto resolved = Resolve(keys);
    if (!resolved) return ContentOperation<Assets>::Failed(resolved.Error());
    // The total is known at once, so a caller may read the status right after starting.
    auto progress = std::make_shared<Progress>();
    // The map keeps one entry per pack, so several assets of one pack add its size once.
    for (const Resolved& asset : resolved.Value())
        if (asset.pack && !cache.KnownGood(*asset.pack))
            progress->counted.emplace(asset.pack->name, asset.pack->size);
    auto op = std::make_shared<Op<Assets>>();
    op->liveStatus = [this, progress] { return StatusOf(*progress); };
    return Run<Assets>(op, RunLoad(op, std::move(resolved).Value(), std::move(onAsset), progress));
}

Task<void> ContentSystem::RunLoad(std::shared_ptr<Op<std::vector<ContentAsset>>> op,
                                  std::vector<Resolved> assets,
                                  std::function<void(const ContentAsset&)> onAsset,
                                  std::shared_ptr<Progress> progress) {
    using R = Outcome<std::vector<ContentAsset>>;
    FinishGuard<Op<std::vector<ContentAsset>>> guard{op};
    std::set<std::string> ready;
    for (const Resolved& asset : assets) {
        // Built-in assets need no pack, and the set lets each pack through once, however many
        // assets it holds.
        if (!asset.pack || !ready.insert(asset.pack->name).second) continue;
        auto present = Flat(co_await EnsurePack(*asset.pack));
        if (!present) co_return op->Finish(R::Failure(present.Error()));
        progress->finished.insert(asset.pack->name);
    }
    std::vector<ContentAsset> loaded;
    // Assets are read only after every pack is present, so a failed download ends the load before
    // onAsset has run.
    for (const Resolved& asset : assets) {
        auto one = LoadResolved(asset);
        if (!one) co_return op->Finish(R::Failure(one.Error()));
        if (onAsset) onAsset(one.Value());
        if (op->result) co_return;  // released from inside the callback
        loaded.push_back(std::move(one).Value());
    }
    op->Finish(R::Success(std::move(loaded)));
}

ContentOperation<ContentAsset> ContentSystem::LoadAsset(std::string key) {
    auto op = std::make_shared<Op<ContentAsset>>();
    return Run<ContentAsset>(op, RunLoadOne(op, std::move(key)));
}

Task<void> ContentSystem::RunLoadOne(std::shared_ptr<Op<ContentAsset>> op, std::string key) {
    FinishGuard<Op<ContentAsset>> guard{op};
    auto all = LoadAssets({key});
    co_await all.WhenDone();
    const auto& loaded = all.Result();
    if (!loaded) co_return op->Finish(Outcome<ContentAsset>::Failure(loaded.Error()));
    // A label may name several assets, or none; either is a failure here, though its packs have
    // been downloaded by then.
    if (loaded.Value().size() != 1)
        co_return op->Finish(Outcome<ContentAsset>::Failure(fmt::format(
            "content key \"{}\" names {} assets, not one", key, loaded.Value().size())));
    // The asset is copied out before the inner operation is released, because Release destroys the
    // result that loaded refers to.
    op->Finish(Outcome<ContentAsset>::Success(loaded.Value().front()));
    all.Release();
}

ContentOperation<GameObject*> ContentSystem::Instantiate(std::string key, Transform* parent) {
    auto op = std::make_shared<Op<GameObject*>>();
    return Run<GameObject*>(op, RunInstantiate(op, std::move(key), parent));
}

Task<void> ContentSystem::RunInstantiate(std::shared_ptr<Op<GameObject*>> op, std::string key,
                                         Transform* parent) {
    using R = Outcome<GameObject*>;
    FinishGuard<Op<GameObject*>> guard{op};
    // The object is remembered rather than the Transform, because the parent may be destroyed
    // during the load and GameObject::Exists can test the pointer afterwards.
    GameObject* parentObject = parent ? &parent->gameObject() : nullptr;
    auto one = LoadAsset(key);
    co_await one.WhenDone();
    const Outcome<ContentAsset>& asset = one.Result();
    if (!asset) co_return op->Finish(R::Failure(asset.Error()));
    if (!asset.Value().prefab)
        co_return op->Finish(R::Failure(fmt::format("content key \"{}\" is not a template", key)));
    if (parentObject && !GameObject::Exists(parentObject))
        co_return op->Finish(
            R::Failure(fmt::format("content key \"{}\": the parent is gone", key)));
    GameObject* made = platform::Instantiate(*asset.Value().prefab,
                                             parentObject ? &parentObject->transform() : nullptr);
    if (!made)
        co_return op->Finish(
            R::Failure(fmt::format("content key \"{}\" could not be instantiated", key)));
    // Ties the pack's lifetime to the new object, since the loaded asset is released just below.
    // Built-in templates have no hold and get no component.
    if (asset.Value().hold) made->AddComponent<PackHold>(asset.Value().hold);
    op->Finish(R::Success(made));
    one.Release();
}

}  // namespace platform
