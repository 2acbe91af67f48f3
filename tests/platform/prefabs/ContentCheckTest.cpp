/*
 * Fills a temporary data folder with good and broken JSON files, runs the content check over it
 * and compares the checked files and the errors with exact lists.
 */
#include "platform/engine/DataFolder.h"
#include "platform/prefabs/ContentCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace platform;
namespace fs = std::filesystem;

class ContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X characters in place, so it needs a string it
        // can change.
        std::string pattern = (fs::temp_directory_path() / "korvane-prefabs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error code overload keeps a failed cleanup from throwing.
        fs::remove_all(root, ec);
    }
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the check reads it.
        std::ofstream(root / path, std::ios::binary) << text;
    }
    ContentCheck::Result Check() {
        PrefabLibrary library(root);
        return ContentCheck::Run(root, library);
    }
    fs::path root;
};

TEST_F(ContentCheckTest, FindsEveryKindOfBrokenFile) {
    Write("config/build.json", R"({"name": "not a template", "useAPI": true})");
    Write("scenes/index.json", R"(["Start"])");
    Write("prefabs/Good.json", R"({"name": "Good"})");
    Write("ui/Typo.json", R"({"nmae": "Screen"})");
    Write("packs/cars/Car.json", R"({"name": "Car", "components": [{"type": "NoSuchThing"}]})");
    Write("config/broken.json", R"({"a": )");
    const auto result = Check();
    // Config files and the scene index are not checked as templates, even with a "name" key.
    EXPECT_EQ(result.checked, (std::vector<std::string>{"packs/cars/Car.json", "prefabs/Good.json",
                                                        "ui/Typo.json"}));
    // The broken config file is still reported: its text is 6 characters long, so the input ends
    // at column 7.
    EXPECT_EQ(result.errors,
              (std::vector<std::string>{
                  "data/config/broken.json: line 1, column 7: syntax error while parsing value - "
                  "unexpected end of input; expected '[', '{', or a literal",
                  "data/packs/cars/Car.json: Car: unknown component \"NoSuchThing\"",
                  "data/ui/Typo.json: (root): missing key \"name\""}));
}

}  // namespace
