// The content system against an HTTPS fake serving a real pack build: catalog updates, sizes,
// downloads with progress, the cache across runs, verification, interrupted downloads, keys.
#include "platform/assets/PackCache.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "tests/platform/assets/ContentFixture.h"
#include "tests/platform/http/Gate.h"

#include <algorithm>
#include <random>

namespace {

using namespace platform;
using assetstest::ReadFile;
using assetstest::WriteFile;
namespace fs = std::filesystem;

// Each test gets a fresh fixture, so the cache folder and the fake's request log start empty. A
// second NewSystem within one test shares the cache folder and so stands for a later run.
class ContentSystemTest : public assetstest::ContentFixture {};

// The first run fetches the catalog and the pack. The second has nothing but the cache folder to
// go on and must find both there.
TEST_F(ContentSystemTest, AFreshCacheDownloadsWithRisingProgressAndALaterRunNeedsNothing) {
    const ContentCatalog served = BuildAndServe();
    const std::uint64_t packSize = served.packs.at("Road").size;
    {
        // The block destroys this system before the later one is made, so no state in memory can
        // carry over.
        auto system = NewSystem();
        auto check = system->CheckForCatalogUpdates();
        ASSERT_TRUE(Finish(check).Ok()) << check.Result().Error();
        EXPECT_EQ(check.Result().Value(), std::vector<std::string>{"korvane"});
        auto update = system->UpdateCatalogs(check.Result().Value());
        ASSERT_TRUE(Finish(update).Ok()) << update.Result().Error();
        auto size = system->GetDownloadSize({"Roads"});
        ASSERT_TRUE(Finish(size).Ok()) << size.Result().Error();
        EXPECT_EQ(size.Result().Value(), packSize);

        std::vector<std::string> seen;
        auto load =
            system->LoadAssets({"Roads"}, [&](const ContentAsset& a) { seen.push_back(a.key); });
        // The total is known before any frame has run, because it comes from the adopted catalog
        // and not from the reply.
        EXPECT_EQ(load.GetDownloadStatus().totalBytes, packSize);
        std::uint64_t last = 0;
        // RunUntil calls this before every frame, so a byte count that falls between two frames is
        // caught, not just a wrong final value.
        ASSERT_TRUE(RunUntil([&] {
            const std::uint64_t now = load.GetDownloadStatus().downloadedBytes;
            EXPECT_GE(now, last);
            last = now;
            return load.IsDone();
        }));
        ASSERT_TRUE(load.Result().Ok()) << load.Result().Error();
        EXPECT_EQ(load.GetDownloadStatus().downloadedBytes, packSize);
        EXPECT_FLOAT_EQ(load.GetDownloadStatus().Percent(), 1.0f);
        EXPECT_EQ(seen, (std::vector<std::string>{"road/Block.json", "road/Generator.json",
                                                  "road/sign.bin"}));
        // Assets arrive in key order, so index 2 is road/sign.bin, which the fixture wrote as 3000
        // bytes.
        EXPECT_EQ(load.Result().Value().at(2).bytes->size(), 3000u);
    }
    auto later = NewSystem();
    auto check = later->CheckForCatalogUpdates();
    ASSERT_TRUE(Finish(check).Ok());
    EXPECT_TRUE(check.Result().Value().empty());
    auto size = later->GetDownloadSize({"Roads"});
    ASSERT_TRUE(Finish(size).Ok());
    EXPECT_EQ(size.Result().Value(), 0u);
    // The request log spans both runs, so a count of one means the second run did not fetch the
    // pack.
    EXPECT_EQ(RequestsFor("/content/packs/Road.zip"), 1u);
}

TEST_F(ContentSystemTest, ACorruptedCachedPackIsDeletedAndDownloadedAgain) {
    const ContentCatalog served = BuildAndServe();
    const ContentCatalog::Pack& pack = served.packs.at("Road");
    {
        auto system = NewSystem();
        Adopt(*system);
        auto load = system->LoadAssets({"Roads"});
        ASSERT_TRUE(Finish(load).Ok()) << load.Result().Error();
    }
    const fs::path cached = PackCache(CacheFolder()).PackFile(pack);
    std::string bytes = ReadFile(cached);
    // Flipping bits in the middle byte keeps the length, so comparing sizes could not tell this
    // file from the good one.
    bytes[bytes.size() / 2] ^= 0x5a;  // same size, other content
    WriteFile(cached, bytes);

    auto system = NewSystem();
    // This run does not adopt a catalog first and relies on the one the earlier run left in the
    // cache. Asking for one file costs the whole pack, since packs are downloaded whole.
    auto size = system->GetDownloadSize({"road/Generator.json"});
    ASSERT_TRUE(Finish(size).Ok());
    EXPECT_EQ(size.Result().Value(), pack.size);
    EXPECT_FALSE(fs::exists(cached)) << "a file that fails its hash stays in the cache";
    auto load = system->LoadAsset("road/Generator.json");
    ASSERT_TRUE(Finish(load).Ok()) << load.Result().Error();
    EXPECT_EQ(ReadFile(cached), ReadFile(Out() / "packs/Road.zip"));
    // One request from the first run and one from the repair.
    EXPECT_EQ(RequestsFor(pack.address), 2u);
}

TEST_F(ContentSystemTest, ACutDownloadFailsIsNeverLoadedAndResumesNextTime) {
    const ContentCatalog served = BuildAndServe();
    const ContentCatalog::Pack& pack = served.packs.at("Road");
    const std::string zip = ReadFile(Out() / "packs/Road.zip");
    // The fake is told to cut the transfer at half the zip.
    fake.SetDownload(pack.address, zip, true, zip.size() / 2);
    auto system = NewSystem();
    Adopt(*system);
    auto load = system->LoadAssets({"Roads"});
    // Finish returns a reference to the operation's own result, so load must outlive failed.
    const auto& failed = Finish(load);
    ASSERT_FALSE(failed.Ok());
    EXPECT_NE(failed.Error().find("pack Road"), std::string::npos) << failed.Error();
    const PackCache cache(CacheFolder());
    EXPECT_FALSE(fs::exists(cache.PackFile(pack)));
    // The bytes that did arrive stay in the part file, apart from the pack file, so a half pack
    // cannot be mistaken for a finished one.
    const std::uint64_t kept = PackCache::SizeOf(cache.PartFile(pack));
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, pack.size);

    fake.SetDownload(pack.address, zip);
    // Clearing the log leaves just the retry's request to look at. With 700 bytes kept, its header
    // would be bytes=700-.
    fake.ClearRequests();
    auto again = system->LoadAssets({"Roads"});
    ASSERT_TRUE(Finish(again).Ok()) << again.Result().Error();
    ASSERT_EQ(fake.Requests().size(), 1u);
    EXPECT_EQ(fake.Requests()[0].Header("Range"), "bytes=" + std::to_string(kept) + "-");
    // Byte equality shows that the kept part and the resumed rest join without a gap or an
    // overlap.
    EXPECT_EQ(ReadFile(cache.PackFile(pack)), zip);
}

TEST_F(ContentSystemTest, APackThatFailsItsHashIsDeletedAndReportedNeverLoaded) {
    const ContentCatalog served = BuildAndServe();
    const ContentCatalog::Pack& pack = served.packs.at("Road");
    std::string forged = ReadFile(Out() / "packs/Road.zip");
    // One flipped bit leaves the length as the catalog states it, so the hash is what has to catch
    // it.
    forged[10] ^= 1;
    fake.SetDownload(pack.address, forged);
    auto system = NewSystem();
    Adopt(*system);
    auto load = system->LoadAsset("road/Block.json");
    const auto& failed = Finish(load);
    ASSERT_FALSE(failed.Ok());
    EXPECT_NE(failed.Error().find("SHA-256"), std::string::npos) << failed.Error();
    const PackCache cache(CacheFolder());
    EXPECT_FALSE(fs::exists(cache.PackFile(pack)));
    // Unlike after a cut download, the part file goes too. Keeping it would make the next try
    // resume from bytes already known to be wrong.
    EXPECT_FALSE(fs::exists(cache.PartFile(pack)));
}

TEST_F(ContentSystemTest, KeysResolveToPacksBuiltInFilesOrAClearError) {
    BuildAndServe();
    auto system = NewSystem();
    // Before any catalog a pack's file is not taken from data/ in its place.
    auto early = system->LoadAsset("road/Block.json");
    ASSERT_FALSE(Finish(early).Ok());
    EXPECT_NE(early.Result().Error().find("belongs to a pack"), std::string::npos);
    Adopt(*system);
    fake.ClearRequests();

    // A file outside the packs is read from the content root. Its pack name is empty, its download
    // size is 0, and the log cleared above must stay empty.
    auto local = system->LoadAsset("prefabs/Local.json");
    ASSERT_TRUE(Finish(local).Ok()) << local.Result().Error();
    EXPECT_EQ(local.Result().Value().prefab->Root().name, "Local");
    EXPECT_TRUE(local.Result().Value().pack.empty());
    auto localSize = system->GetDownloadSize({"prefabs/Local.json"});
    ASSERT_TRUE(Finish(localSize).Ok());
    EXPECT_EQ(localSize.Result().Value(), 0u);
    EXPECT_TRUE(fake.Requests().empty());

    // Each unknown key is paired with a good one, so a single bad key must fail the whole query
    // and be named in the error. The second path leads to a file that does exist, yet it must be
    // refused because it climbs out of the content root.
    for (const char* key : {"road/Missing.json", "../content/prefabs/Local.json", "NoSuchLabel"}) {
        auto unknown = system->GetDownloadSize({"prefabs/Local.json", key});
        ASSERT_FALSE(Finish(unknown).Ok()) << key;
        EXPECT_NE(unknown.Result().Error().find(key), std::string::npos)
            << unknown.Result().Error();
    }
}

TEST_F(ContentSystemTest, InstantiateMakesTheObjectFromThePackWithItsNestedTemplates) {
    BuildAndServe();
    auto system = NewSystem();
    Adopt(*system);
    // Nothing was loaded beforehand, so Instantiate has to fetch the pack itself. Generator.json
    // names road/Block.json as a child template, which must come from the same pack.
    auto placing = system->Instantiate("road/Generator.json");
    ASSERT_TRUE(Finish(placing).Ok()) << placing.Result().Error();
    GameObject* made = placing.Result().Value();
    EXPECT_EQ(made->name, "Generator");
    ASSERT_EQ(made->transform().childCount(), 1u);
    EXPECT_EQ(made->transform().GetChild(0)->gameObject().name, "Block");

    auto notTemplate = system->Instantiate("road/sign.bin");
    ASSERT_FALSE(Finish(notTemplate).Ok());
    EXPECT_NE(notTemplate.Result().Error().find("not a template"), std::string::npos);
}

// The three operations start before any frame runs, so they overlap on the same pack. Releasing
// one ends it at once with a failed result and must not stop the download the other two wait for.
TEST_F(ContentSystemTest, TwoLoadsOfOnePackShareOneDownloadAndReleaseEndsAnOperation) {
    BuildAndServe();
    auto system = NewSystem();
    Adopt(*system);
    auto first = system->LoadAssets({"road/Block.json"});
    auto second = system->LoadAssets({"Roads"});
    auto dropped = system->LoadAssets({"road/Generator.json"});
    dropped.Release();
    EXPECT_TRUE(dropped.IsDone());
    ASSERT_TRUE(Finish(first).Ok()) << first.Result().Error();
    ASSERT_TRUE(Finish(second).Ok()) << second.Result().Error();
    EXPECT_EQ(RequestsFor("/content/packs/Road.zip"), 1u);
    EXPECT_FALSE(dropped.Result().Ok());
}

TEST_F(ContentSystemTest, WhileACachedPackIsCheckedTheFastClockFollowsTheWallClock) {
    // Big enough that its hash cannot be ready when the size check first looks.
    std::mt19937 noise(7);
    std::string big(4 * 1024 * 1024, '\0');
    // Random bytes hardly compress, so the pack stays about 4 MiB. The fixed seed gives the same
    // bytes on every run.
    for (char& byte : big)
        byte = static_cast<char>(noise());
    WriteFile(Content() / "road/big.bin", big);
    BuildAndServe();
    {
        auto system = NewSystem();
        Adopt(*system);
        auto load = system->LoadAssets({"Roads"});
        ASSERT_TRUE(Finish(load).Ok()) << load.Result().Error();
    }
    // A restart: the cached pack is hashed again beside the frame loop before it counts.
    auto system = NewSystem();
    auto size = system->GetDownloadSize({"Roads"});
    ASSERT_FALSE(size.IsDone());
    // This wall clock is a plain variable that moves only when the frame clock asks to wait, so
    // each wait can be counted without sleeping.
    auto wall = FrameClock::Clock::time_point{};
    int pacedFrames = 0;
    FrameClock clock(FrameClock::Mode::Fast, {[&] { return wall; },
                                              [&](auto until) {
                                                  wall = until;
                                                  ++pacedFrames;
                                              }});
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (size.IsDone()) return true;
        clock.NextFrame(60);
        ++frames;
        return false;
    }));
    ASSERT_TRUE(size.Result().Ok()) << size.Result().Error();
    EXPECT_EQ(size.Result().Value(), 0u);
    EXPECT_GT(frames, 0);
    // Every frame must have waited exactly once. In fast mode a frame without a wait would let
    // simulated time run ahead while the hash is still being worked out.
    EXPECT_EQ(pacedFrames, frames) << "simulated time ran ahead of the hash";
}

TEST_F(ContentSystemTest, APackDownloadThatStallsFailsInsteadOfWaitingForever) {
    const ContentCatalog served = BuildAndServe();
    const ContentCatalog::Pack& pack = served.packs.at("Road");
    httptest::Gate gate;
    fake.SetHandler(pack.address, gate.Hold());
    // This must be set before NewSystem, which copies the value into the system's options.
    packStallSeconds = 1;
    auto system = NewSystem();
    Adopt(*system);
    auto load = system->LoadAssets({"Roads"});
    const auto& failed = Finish(load);
    // The gate opens before the first ASSERT, because a failing ASSERT returns from the test and
    // would skip this line.
    gate.Open();
    ASSERT_FALSE(failed.Ok());
    EXPECT_NE(failed.Error().find("pack Road"), std::string::npos) << failed.Error();
    EXPECT_NE(failed.Error().find("Timeout"), std::string::npos) << failed.Error();
    EXPECT_FALSE(fs::exists(PackCache(CacheFolder()).PackFile(pack)));
}

TEST_F(ContentSystemTest, AnUnreachableServerFailsTheCheck) {
    BuildAndServe();
    // This replaces the good reply set by BuildAndServe. The server does answer, but with status
    // 404, and with nothing in the cache to fall back on there is no catalog at all.
    fake.SetReply("/content/catalog.json", 404, "{}");
    auto system = NewSystem();
    auto check = system->CheckForCatalogUpdates();
    ASSERT_FALSE(Finish(check).Ok());
    EXPECT_NE(check.Result().Error().find("catalog"), std::string::npos);
    EXPECT_EQ(system->Catalog(), nullptr);
}

TEST_F(ContentSystemTest, OperationsStillRunningFailWhenTheSystemGoes) {
    BuildAndServe();
    auto system = NewSystem();
    Adopt(*system);
    auto load = system->LoadAssets({"Roads"});
    auto check = system->CheckForCatalogUpdates();
    // No frame runs between starting the two operations and destroying the system, so both are
    // still pending. They outlive it and must already be done, with a failure that can still be
    // read.
    system.reset();
    ASSERT_TRUE(load.IsDone());
    ASSERT_TRUE(check.IsDone());
    EXPECT_FALSE(load.Result().Ok());
    EXPECT_FALSE(check.Result().Ok());
    sim.Step(5);  // late replies find nothing to resume
}

}  // namespace
