// Pack files: entry names that could steer a path are refused, whole packs with one are not
// opened, and good packs read back what was written.
#include "platform/assets/PackArchive.h"
#include "platform/assets/PackWriter.h"
#include "tests/platform/assets/ContentFixture.h"
#include "tests/platform/store/TempFolder.h"

#include <zip.h>

namespace {

using namespace platform;
namespace fs = std::filesystem;

// A zip written without the writer's checks, as a hostile server could send it.
void WriteRawZip(const fs::path& file,
                 const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it when the archive
        // is closed, so the entries must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW), 0) << name;
    }
    // Closing is what writes the file, so a failure to store an entry can show up as late as here.
    ASSERT_EQ(zip_close(archive), 0);
}

// The packs live one level inside a folder of the test's own, so that what an entry could
// reach outside the pack's folder is still the test's and no other process's.
class PackArchiveTest : public ::testing::Test {
protected:
    PackArchiveTest() { fs::create_directories(folder); }
    platform::testing::TempFolder root;
    fs::path folder = root / "packs";
};

TEST(PackEntryNameTest, OnlyPlainRelativePathsPass) {
    struct Case {
        const char* name;
        bool safe;
    };
    // The rule looks at whole path segments: "a..b/c" passes because its dots are part of a longer
    // name, while a segment that is just "." or ".." is refused. Empty segments, a leading or
    // trailing slash, backslashes, a drive prefix and control characters are refused as well.
    const Case cases[] = {
        {"themes/City/Block.json", true},
        {"a", true},
        {"a..b/c", true},
        {"../x", false},
        {"a/../../x", false},
        {"/etc/passwd", false},
        {"a//b", false},
        {"./a", false},
        {"a/", false},
        {"a\\..\\b", false},
        {"C:/x", false},
        {"", false},
        {"a/\x01", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackArchive::CheckEntryName(c.name).Ok(), c.safe) << c.name;
}

TEST_F(PackArchiveTest, AnEntryNamedDotDotRefusesTheWholePack) {
    for (const char* bad : {"../x", "/abs/x", "a/../../x"}) {
        const fs::path file = folder / "bad.zip";
        WriteRawZip(file, {{"good.json", "{}"}, {bad, "escape"}});
        auto opened = PackArchive::Open(file);
        ASSERT_FALSE(opened.Ok()) << bad;
        EXPECT_NE(opened.Error().find("unsafe entry name"), std::string::npos) << opened.Error();
    }
    EXPECT_FALSE(fs::exists(root / "x"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root.Path()), fs::directory_iterator()), 1)
        << "something besides the pack's folder was written";
}

// A refused Add must leave the writer usable, since the same writer goes on to produce a valid
// pack.
TEST_F(PackArchiveTest, TheWriterRefusesUnsafeNamesAndReadsBackWhatItWrote) {
    PackWriter writer;
    EXPECT_FALSE(writer.Add("../x", "escape").Ok());
    ASSERT_TRUE(writer.Add("b/two.bin", std::string(70000, '\x02')).Ok());
    ASSERT_TRUE(writer.Add("a/one.json", "{\"name\": \"One\"}").Ok());
    // A second entry of the same name is refused and does not replace the first, as the read of
    // a/one.json below confirms.
    EXPECT_FALSE(writer.Add("a/one.json", "again").Ok());
    ASSERT_TRUE(writer.Write(folder / "pack.zip").Ok());

    auto opened = PackArchive::Open(folder / "pack.zip");
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    const PackArchive& pack = *opened.Value();
    // Names come back sorted, although b/two.bin was added first.
    EXPECT_EQ(pack.Names(), (std::vector<std::string>{"a/one.json", "b/two.bin"}));
    EXPECT_EQ(pack.Read("a/one.json"), "{\"name\": \"One\"}");
    EXPECT_EQ(pack.Read("b/two.bin"), std::string(70000, '\x02'));
    // An unknown name gives an empty optional, which keeps it apart from an entry with no bytes.
    EXPECT_FALSE(pack.Read("c").has_value());
}

TEST_F(PackArchiveTest, SomethingThatIsNotAZipIsRefused) {
    // The text begins with the signature of a zip entry, so a look at the first four bytes would
    // not be enough to refuse it.
    assetstest::WriteFile(folder / "junk.zip", "PK\x03\x04 not really");
    EXPECT_FALSE(PackArchive::Open(folder / "junk.zip").Ok());
    EXPECT_FALSE(PackArchive::Open(folder / "missing.zip").Ok());
}

}  // namespace
