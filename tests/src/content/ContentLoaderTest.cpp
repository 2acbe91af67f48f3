// The consumers' rule: keys load one at a time, in list order, each appended, and a failing
// key ends the task there.
#include "content/ContentLoader.h"
#include "platform/assets/PackHold.h"
#include "platform/engine/GameObject.h"
#include "support/HttpsFake.h"
#include "tests/src/content/DownloadSceneFixture.h"

namespace Korvane::ContentTest {
namespace {

// Brings in the catalog before each test, but requests no pack itself; the packs are merely ready
// on the fake server.
class ContentLoaderTest : public DownloadSceneFixture {
protected:
    void SetUp() override {
        DownloadSceneFixture::SetUp();
        fake.SetReply("/content/catalog.json", 200, ReadFile(Packs() / "catalog.json"));
        for (const auto& [name, pack] : catalog.packs)
            fake.SetDownload(pack.address, ReadFile(Packs() / "packs" / (name + ".zip")));
        StartContent(fake.BaseUrl(), fake.PublicKeyHex());
        // The loader needs a catalog to tell which pack holds a key, so this has to finish before
        // any test asks for one.
        auto update = content->UpdateCatalogs({"korvane"});
        ASSERT_TRUE(RunUntil([&] { return update.IsDone(); }));
        ASSERT_TRUE(update.Result().Ok()) << update.Result().Error();
        // Tasks run on a component, and this one is just a host for them: it holds no pack.
        owner = platform::GameObject::Create("Consumer")->AddComponent<platform::PackHold>(nullptr);
    }

    support::HttpsFake fake;
    // Not owned here; it belongs to the game object created in SetUp.
    platform::Component* owner = nullptr;
};

TEST_F(ContentLoaderTest, KeysLoadInListOrderAndAFailureEndsTheTaskAtThatKey) {
    std::vector<platform::ContentAsset> loaded;
    bool finished = false;
    std::string failure;
    auto consumer = [](std::vector<platform::ContentAsset>* into, bool* done,
                       std::string* why) -> platform::Task<void> {
        // The third key does not exist and the fourth does. Bike must therefore stay unloaded,
        // which shows that the task stops at the failure and does not skip over it.
        std::vector<std::string> keys{"vehicles/Car.json", "prefabs/SampleRow.json",
                                      "vehicles/Missing.json", "vehicles/Bike.json"};
        // Results are appended to the caller's vector, so the two templates loaded before the
        // failure are kept although the call returns an error.
        auto all = co_await ContentLoader::LoadTemplates(std::move(keys), *into);
        *why = all.Error();
        *done = true;
    };
    owner->StartTask(consumer(&loaded, &finished, &failure));
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].key, "vehicles/Car.json");
    EXPECT_EQ(loaded[0].pack, "Vehicles");
    EXPECT_EQ(loaded[1].key, "prefabs/SampleRow.json");
    // An empty pack name marks a template that did not come from a downloaded pack, so one list
    // may mix both kinds.
    EXPECT_TRUE(loaded[1].pack.empty());
    EXPECT_NE(failure.find("vehicles/Missing.json"), std::string::npos) << failure;
}

TEST_F(ContentLoaderTest, InstantiateByKeyPlacesTheTemplateUnderTheParent) {
    platform::GameObject* made = nullptr;
    auto consumer = [](platform::Transform* parent,
                       platform::GameObject** out) -> platform::Task<void> {
        auto placed = co_await ContentLoader::InstantiateByKey("vehicles/Bike.json", parent);
        if (placed) *out = placed.Value();
    };
    owner->StartTask(consumer(&owner->transform(), &made));
    // The task writes made only on success, so a failed placement shows up here as a wait that
    // runs out.
    ASSERT_TRUE(RunUntil([&] { return made != nullptr; }));
    EXPECT_EQ(made->transform().parent(), &owner->transform());
    EXPECT_NE(made->GetComponent<platform::PackHold>(), nullptr);
}

}  // namespace
}  // namespace Korvane::ContentTest
