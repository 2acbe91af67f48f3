// Catalog parsing: what a downloaded catalog may not do, and how keys and labels resolve.
#include "platform/assets/ContentCatalog.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using namespace platform;
using Json = nlohmann::json;

// Two packs and three keys, two of them in A and one in B, with a label over both packs. Pass it
// through WithSha before parsing, as the parser wants full-length hashes.
Json Valid() {
    return Json::parse(R"({
        "id": "korvane", "version": "v1",
        "packs": {
            "A": {"address": "/content/packs/A.zip", "size": 10, "sha256": "%SHA%"},
            "B": {"address": "/content/packs/B.zip", "size": 20, "sha256": "%SHA%"}
        },
        "keys": {"a/1.json": "A", "a/2.json": "A", "b/1.json": "B"},
        "labels": {"All": ["A", "B"]}
    })");
}

Json WithSha(Json catalog) {
    // A SHA-256 written in hex has 64 digits, so any 64 hex letters have the right form; parsing
    // has no pack at hand to compare with.
    for (auto& [name, pack] : catalog["packs"].items())
        pack["sha256"] = std::string(64, 'a');
    return catalog;
}

TEST(ContentCatalogTest, KeysAndLabelsResolveToTheirAssetsAndPacks) {
    auto parsed = ContentCatalog::Parse(WithSha(Valid()).dump());
    ASSERT_TRUE(parsed.Ok()) << parsed.Error();
    const ContentCatalog& catalog = parsed.Value();
    auto one = catalog.Resolve("b/1.json");
    ASSERT_TRUE(one.has_value());
    ASSERT_EQ(one->size(), 1u);
    EXPECT_EQ(one->front().pack, "B");
    auto all = catalog.Resolve("All");
    ASSERT_TRUE(all.has_value());
    // A label resolves to the assets of its packs, not to the packs: two from A and one from B.
    EXPECT_EQ(all->size(), 3u);
    EXPECT_FALSE(catalog.Resolve("c/1.json").has_value());
    auto again = ContentCatalog::Parse(catalog.ToJson());
    ASSERT_TRUE(again.Ok());
    // Writing, parsing and writing again must give the same text, so nothing is lost on the way.
    EXPECT_EQ(again.Value().ToJson(), catalog.ToJson());
}

TEST(ContentCatalogTest, ADownloadedCatalogCannotPointElsewhereOrLie) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
    };
    const Case cases[] = {
        {"another host",
         [](Json& c) { c["packs"]["A"]["address"] = "https://evil.example/A.zip"; }},
        {"climbing out",
         [](Json& c) { c["packs"]["A"]["address"] = "/content/../var/server.key"; }},
        {"a query", [](Json& c) { c["packs"]["A"]["address"] = "/content/packs/A.zip?x=1"; }},
        {"no hash", [](Json& c) { c["packs"]["A"].erase("sha256"); }},
        {"short hash", [](Json& c) { c["packs"]["A"]["sha256"] = "abc"; }},
        {"negative size", [](Json& c) { c["packs"]["A"]["size"] = -1; }},
        {"a key of no pack", [](Json& c) { c["keys"]["x.json"] = "Z"; }},
        {"an unsafe key", [](Json& c) { c["keys"]["../x.json"] = "A"; }},
        {"a bad pack name", [](Json& c) { c["packs"]["../A"] = c["packs"]["A"]; }},
        {"no id", [](Json& c) { c.erase("id"); }},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh valid catalog and changes one thing, so a refusal can only
        // come from that change.
        Json catalog = WithSha(Valid());
        c.change(catalog);
        EXPECT_FALSE(ContentCatalog::Parse(catalog.dump()).Ok()) << c.what;
    }
    // Text that is not JSON gives a failed outcome, not an exception.
    EXPECT_FALSE(ContentCatalog::Parse("not json").Ok());
}

}  // namespace
