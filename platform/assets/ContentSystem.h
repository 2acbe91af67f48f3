#pragma once
// The content-pack system: a catalog of keys, the packs that hold them on the content server,
// and an on-device cache. Operations: check the remote catalog for updates, update catalogs,
// the download size still needed for keys, load all assets of keys (downloading their packs),
// load one asset, instantiate one. Each returns a ContentOperation that completes on a later
// frame; downloads run through platform/http on the frame loop.
//
// A key is an asset's path in the content ("themes/City/CityBlockGenerator.json") or a label
// of the catalog naming every asset of its packs. A key the catalog does not know is built in
// when the file is in data/ outside every pack's source folders; any other key fails. A pack is
// used only when its SHA-256 matches the catalog: a mismatching or short file is deleted and
// the operation fails, so it is never loaded. An interrupted download is kept as a partial
// file, never loaded, and resumed by the next attempt. Main thread only.
#include "platform/assets/ContentAsset.h"
#include "platform/assets/ContentCatalog.h"
#include "platform/assets/ContentOperation.h"
#include "platform/assets/ContentSystemOptions.h"
#include "platform/assets/PackCache.h"
#include "platform/engine/Engine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class HttpClient;
class PackArchive;
class PrefabLibrary;
class Transform;
class ContentSystem {
public:
    using Keys = std::vector<std::string>;

    /// Reads the cached catalog, if any; the engine must outlive the system.
    explicit ContentSystem(Engine& engine, ContentSystemOptions options = {});
    ~ContentSystem();  ///< ends running operations (they fail)
    ContentSystem(const ContentSystem&) = delete;
    ContentSystem& operator=(const ContentSystem&) = delete;

    /// The system of the running program (set by whoever created it); null when none.
    static ContentSystem* Current();
    static void SetCurrent(ContentSystem* system);

    /// The ids of the catalogs whose remote version differs from the one in force.
    ContentOperation<Keys> CheckForCatalogUpdates();
    /// Adopts the remote version of the given catalogs; the ids updated.
    ContentOperation<Keys> UpdateCatalogs(Keys catalogIds);
    /// Bytes still to download for the union of the keys' assets (0 when all is cached).
    ContentOperation<std::uint64_t> GetDownloadSize(Keys keys);
    /// Every asset of the union of the keys, downloading packs as needed; `onAsset` runs for
    /// each asset as it loads. The download status counts the packs not verified yet.
    ContentOperation<std::vector<ContentAsset>> LoadAssets(
        Keys keys, std::function<void(const ContentAsset&)> onAsset = {});
    ContentOperation<ContentAsset> LoadAsset(std::string key);
    /// A new object from the template of `key`, under `parent` or at the active scene's root;
    /// the object keeps the template's pack open.
    ContentOperation<GameObject*> Instantiate(std::string key, Transform* parent = nullptr);

    /// The catalog in force; null before one was adopted.
    const ContentCatalog* Catalog() const { return catalog ? &*catalog : nullptr; }
    const PackCache& Cache() const { return cache; }
    std::string BaseAddress() const;

private:
    struct OpenPack;
    struct Fetch;
    struct Progress;
    struct Resolved {
        std::string key;
        std::optional<ContentCatalog::Pack> pack;  ///< none: built in
    };
    template <typename T>
    using Op = typename ContentOperation<T>::State;

    template <typename T>
    ContentOperation<T> Run(std::shared_ptr<Op<T>> state, Task<void> work);

    Task<void> RunCheck(std::shared_ptr<Op<Keys>> op);
    Task<void> RunUpdate(std::shared_ptr<Op<Keys>> op, Keys ids);
    Task<void> RunSize(std::shared_ptr<Op<std::uint64_t>> op, Keys keys);
    Task<void> RunLoad(std::shared_ptr<Op<std::vector<ContentAsset>>> op,
                       std::vector<Resolved> assets,
                       std::function<void(const ContentAsset&)> onAsset,
                       std::shared_ptr<Progress> progress);
    Task<void> RunFetch(const ContentCatalog::Pack pack, std::shared_ptr<Fetch> fetch);
    Task<void> RunLoadOne(std::shared_ptr<Op<ContentAsset>> op, std::string key);
    Task<void> RunInstantiate(std::shared_ptr<Op<GameObject*>> op, std::string key,
                              Transform* parent);

    Task<Outcome<ContentCatalog>> FetchCatalog();
    Outcome<std::vector<Resolved>> Resolve(const Keys& keys);
    /// The pack is in the cache and verified, downloading it when needed.
    Task<Outcome<void>> EnsurePack(const ContentCatalog::Pack pack);
    Task<Outcome<void>> Download(const ContentCatalog::Pack pack, std::shared_ptr<Fetch> fetch);
    Task<Outcome<void>> Verify(const ContentCatalog::Pack pack, std::filesystem::path file);
    Outcome<std::shared_ptr<OpenPack>> Open(const ContentCatalog::Pack& pack);
    /// Packs opened before a catalog update whose content changed: later loads reopen them.
    void CloseChangedPacks();
    Outcome<ContentAsset> LoadResolved(const Resolved& asset);
    Outcome<ContentAsset> LoadBuiltIn(const std::string& key);
    DownloadStatus StatusOf(const Progress& progress) const;
    bool IsPackOwned(const std::string& key);
    HttpRequest Request(const std::string& address) const;
    HttpClient* Http() const;

    Engine& engine;
    ContentSystemOptions options;
    PackCache cache;
    std::optional<ContentCatalog> catalog;
    std::optional<ContentCatalog> remote;  ///< fetched by the last check, not adopted yet
    std::map<std::string, std::shared_ptr<OpenPack>, std::less<>> open;
    std::map<std::string, std::shared_ptr<Fetch>, std::less<>> fetches;  ///< downloads in flight
    std::optional<std::vector<std::string>> ownedFolders;
};

template <typename T>
ContentOperation<T> ContentSystem::Run(std::shared_ptr<Op<T>> state, Task<void> work) {
    const TaskHandle handle = engine.tasks.Start(std::move(work), this);
    if (!state->result) {
        TaskScheduler* scheduler = &engine.tasks;
        state->stop = [scheduler, handle] { scheduler->Stop(handle); };
    }
    return ContentOperation<T>(std::move(state));
}

}  // namespace platform
