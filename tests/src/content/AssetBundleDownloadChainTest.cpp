// The shared chain's small rules: the megabyte text, and the background downloader's single
// instance and self-start.
#include "content/AssetBundleGhostDownloader.h"
#include "platform/engine/GameObject.h"
#include "support/HttpsFake.h"
#include "tests/src/content/DownloadSceneFixture.h"

namespace Korvane::ContentTest {
namespace {

TEST(AssetBundleDownloadChainTest, TheProgressTextGivesMegabytesWithTwoDecimals) {
    using Chain = AssetBundleDownloadChain;
    // A megabyte is 1048576 bytes here: 13107200 / 1048576 = 12.5 and 41943040 / 1048576 = 40.
    EXPECT_EQ(Chain::FormatDownloadProgress(Chain::ConvertBytesToMegabytes(13107200),
                                            Chain::ConvertBytesToMegabytes(41943040)),
              "12.50/40.00");
    EXPECT_DOUBLE_EQ(Chain::ConvertBytesToMegabytes(1572864), 1.5);
    // 0.004 rounds down at two decimals, and a zero size still gives a full text.
    EXPECT_EQ(Chain::FormatDownloadProgress(0, 0.004), "0.00/0.00");
}

class AssetBundleGhostDownloaderTest : public DownloadSceneFixture {
protected:
    support::HttpsFake fake;
};

TEST_F(AssetBundleGhostDownloaderTest, ASecondOneRemovesItselfAndTheFirstDownloadsByItself) {
    fake.SetReply("/content/catalog.json", 200, ReadFile(Packs() / "catalog.json"));
    for (const auto& [name, pack] : catalog.packs)
        fake.SetDownload(pack.address, ReadFile(Packs() / "packs" / (name + ".zip")));
    StartContent(fake.BaseUrl(), fake.PublicKeyHex());
    platform::GameObject* first = platform::GameObject::Create("Ghost");
    auto* ghost = first->AddComponent<AssetBundleGhostDownloader>();
    // Nothing below calls a download method: setting the keys and stepping the simulation is all
    // the test does.
    ghost->preLoadingAssetsKey = {"Vehicles"};
    platform::GameObject* second = platform::GameObject::Create("LaterGhost");
    second->AddComponent<AssetBundleGhostDownloader>();
    sim.Step();
    EXPECT_EQ(AssetBundleGhostDownloader::Instance, ghost);
    EXPECT_TRUE(platform::GameObject::Exists(first));
    // The later object goes away whole, not just its component, and within a single step.
    EXPECT_FALSE(platform::GameObject::Exists(second));

    ASSERT_TRUE(RunUntil([&] { return ghost->GetProgress() >= 1; })) << ghost->failure;
    auto size = content->GetDownloadSize({"Vehicles"});
    ASSERT_TRUE(RunUntil([&] { return size.IsDone(); }));
    // ValueOr(1) turns a failed size query into a non-zero value, so an error cannot pass for
    // "nothing left to download".
    EXPECT_EQ(size.Result().ValueOr(1), 0u);
    platform::GameObject::Destroy(first);
    sim.Step();
    // Destroying the holder also clears the static pointer, so a later downloader is not taken for
    // a second one.
    EXPECT_EQ(AssetBundleGhostDownloader::Instance, nullptr);
}

}  // namespace
}  // namespace Korvane::ContentTest
