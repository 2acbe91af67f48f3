// The pack build: packs from pack.json sources and from files of the pack folder, a catalog
// that names every key, and the same bytes from the same sources.
#include "platform/assets/PackArchive.h"
#include "platform/assets/PackHash.h"
#include "tests/platform/assets/ContentFixture.h"

namespace {

using namespace platform;
using assetstest::ReadFile;
using assetstest::WriteFile;
namespace fs = std::filesystem;

// Uses the fixture for its source and output folders, and runs the build directly without serving
// the result.
class PackBuildTest : public assetstest::ContentFixture {};

TEST_F(PackBuildTest, TheCatalogNamesEveryKeyPackAddressSizeAndHash) {
    // This folder has no pack.json, so its own files become the pack. The folder gives the pack
    // its name, and the key is the path below Content().
    WriteFile(Content() / "packs/Extras/Flag.json", R"({"name": "Flag"})");
    auto built = PackBuild::Run(Content(), Out());
    ASSERT_TRUE(built.Ok()) << built.Error();
    auto catalog = ContentCatalog::Parse(ReadFile(Out() / "catalog.json"));
    ASSERT_TRUE(catalog.Ok()) << catalog.Error();
    const ContentCatalog& c = catalog.Value();
    EXPECT_EQ(c.id, "korvane");
    // The version is derived from the catalog's content. Computing it again after parsing also
    // shows that nothing it depends on was lost in the file.
    EXPECT_EQ(c.version, c.ComputeVersion());
    // Comparing the whole map catches a surplus key as well as a missing one.
    EXPECT_EQ(c.keys,
              (std::map<std::string, std::string, std::less<>>{{"packs/Extras/Flag.json", "Extras"},
                                                               {"road/Block.json", "Road"},
                                                               {"road/Generator.json", "Road"},
                                                               {"road/sign.bin", "Road"}}));
    EXPECT_EQ(c.labels.at("Roads"), std::vector<std::string>{"Road"});
    // Holds each pack's entry against the zip on disk. The address is the path on the server,
    // while the file lies under the output folder.
    for (const auto& [name, pack] : c.packs) {
        const fs::path zip = Out() / "packs" / (name + ".zip");
        EXPECT_EQ(pack.address, "/content/packs/" + name + ".zip");
        EXPECT_EQ(pack.size, fs::file_size(zip));
        EXPECT_EQ(pack.sha256, PackHash::OfFile(zip).Value());
        auto opened = PackArchive::Open(zip);
        ASSERT_TRUE(opened.Ok());
        EXPECT_EQ(opened.Value()->Names(), pack.assets);
    }
}

TEST_F(PackBuildTest, BuildingTwiceGivesTheSameBytesWhateverTheFileTimesAndModes) {
    ASSERT_TRUE(PackBuild::Run(Content(), Out()).Ok());
    const std::string zip = ReadFile(Out() / "packs/Road.zip");
    const std::string catalog = ReadFile(Out() / "catalog.json");
    // Zip entries can carry times and modes. Moving the time by 30 hours changes the date as well
    // as the hour, so a build that copied it would give other bytes.
    fs::last_write_time(
        Content() / "road/Block.json",
        fs::last_write_time(Content() / "road/Block.json") + std::chrono::hours(30));
    fs::permissions(Content() / "road/sign.bin", fs::perms::owner_all | fs::perms::group_write);
    // A fresh folder, so the second build cannot pass by leaving the first one's files in place.
    const fs::path second = folder / "second";
    ASSERT_TRUE(PackBuild::Run(Content(), second).Ok());
    EXPECT_EQ(ReadFile(second / "packs/Road.zip"), zip);
    EXPECT_EQ(ReadFile(second / "catalog.json"), catalog);

    // The opposite case: changed content must show in the catalog, or clients would keep the old
    // pack.
    WriteFile(Content() / "road/Block.json", R"({"name": "Block2"})");
    ASSERT_TRUE(PackBuild::Run(Content(), second).Ok());
    EXPECT_NE(ReadFile(second / "catalog.json"), catalog) << "a changed pack keeps its version";
}

TEST_F(PackBuildTest, BrokenPackSourcesFailTheBuild) {
    struct Case {
        const char* description;
        const char* expected;
    };
    // The last description is valid by itself. It fails because the files under road already
    // belong to the pack Road.
    const Case cases[] = {
        {R"({"sources": ["../outside"]})", "unsafe"},
        {R"({"sources": ["nowhere"]})", "not a folder"},
        {R"({"sources": "road"})", "not a list"},
        {R"({"source": ["road"]})", "unknown key"},
        {R"({"sources": ["road"]})", "taken by two packs"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, so one broken description is present at a time.
        WriteFile(Content() / "packs/Second/pack.json", c.description);
        auto built = PackBuild::Run(Content(), Out());
        ASSERT_FALSE(built.Ok()) << c.description;
        EXPECT_NE(built.Error().find(c.expected), std::string::npos) << built.Error();
    }
}

}  // namespace
