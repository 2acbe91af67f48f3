/*
 * Feeds JSON values through template loading and instantiation, then compares the component
 * fields, or the refusal message, with what is expected. Test text goes into the in-memory files,
 * the library turns it into a template, and Instantiate makes the object whose component is read.
 * Kinds and ranges are checked while loading, so the refusal cases never reach Instantiate. The
 * library caches loaded templates by path, so a test that reuses a path after a successful load
 * must clear it first. Scene data differs: its kind is checked when a value is read.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/Instantiate.h"
#include "tests/platform/prefabs/MemoryContent.h"
#include "tests/platform/prefabs/TestComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace platform;
using platform::test::MemoryContent;
using platform::test::TestAllKinds;

bool SameRotation(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the absolute value. For unit quaternions the dot
    // product is the cosine of half the angle between them, so this limit allows a difference of
    // about 0.16 degrees.
    return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) > 1 - 1e-6f;
}

class FieldValuesTest : public ::testing::Test {
protected:
    /// One TestAllKinds component with the given fields, on an object "Box".
    static std::string BoxWith(const std::string& fields) {
        // The text lands right after a comma, so it must hold at least one member and no trailing
        // comma: "count": 7 gives {"type": "TestAllKinds", "count": 7}.
        return R"({"name": "Box", "components": [{"type": "TestAllKinds", )" + fields + "}]}";
    }
    TestAllKinds* Instantiated(const std::string& fields) {
        content.files["t.json"] = BoxWith(fields);
        // Without this, the second colour case below would get the cached "t.json" of the first
        // case, with its tint.
        content.library.Clear();
        auto prefab = content.Load("t.json");
        // Load has already recorded the failure; the null lets the caller stop before reading
        // fields.
        if (!prefab) return nullptr;
        return Instantiate(*prefab)->GetComponent<TestAllKinds>();
    }

    Simulation sim;
    MemoryContent content;
};

TEST_F(FieldValuesTest, EveryPlainKindIsSet) {
    TestAllKinds* box = Instantiated(R"(
        "flag": true, "count": -42, "small": 255, "weather": "Foggy", "gear": -1,
        "speed": 2, "precise": 0.125, "title": "Hello", "size": [3, 4], "offset": [1, 2, 3],
        "turn": [0, 90, 0], "tint": "#FF800040", "numbers": [1, 2, 3], "words": ["a", "b"],
        "points": [[0, 0, 1], [2, 0, 0]], "forecast": ["Rainy", 0])");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->flag);
    EXPECT_EQ(box->count, -42);
    EXPECT_EQ(box->small, 255);
    EXPECT_EQ(box->weather, test::Weather::Foggy);
    EXPECT_EQ(box->gear, test::Gear::Reverse);
    EXPECT_FLOAT_EQ(box->speed, 2.0f);
    EXPECT_DOUBLE_EQ(box->precise, 0.125);
    EXPECT_EQ(box->title, "Hello");
    EXPECT_EQ(box->size, Vector2(3, 4));
    EXPECT_EQ(box->offset, Vector3(1, 2, 3));
    EXPECT_TRUE(SameRotation(box->turn, Quaternion::Euler(0, 90, 0)));
    // Two hex digits per channel, divided by 255: FF gives 1, 80 gives 128/255, 00 gives 0, and
    // the fourth pair, 40, gives an alpha of 64/255.
    EXPECT_EQ(box->tint, Color(1, 128 / 255.0f, 0, 64 / 255.0f));
    EXPECT_EQ(box->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(box->words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(box->points, (std::vector<Vector3>{{0, 0, 1}, {2, 0, 0}}));
    // An enum list may mix names and numbers; 0 stands for Sunny.
    EXPECT_EQ(box->forecast,
              (std::vector<test::Weather>{test::Weather::Rainy, test::Weather::Sunny}));
}

TEST_F(FieldValuesTest, ColoursTakeHexOrFractions) {
    struct Case {
        const char* json;
        Color expected;
    };
    // Six hex digits or three numbers leave alpha at 1; only the last case sets it, to 0.5.
    for (const Case& c :
         {Case{R"("#ff8000")", {1, 128 / 255.0f, 0, 1}},
          Case{"[0.5, 0.25, 0]", {0.5f, 0.25f, 0, 1}}, Case{"[0, 0, 1, 0.5]", {0, 0, 1, 0.5f}}}) {
        TestAllKinds* box = Instantiated(std::string(R"("tint": )") + c.json);
        ASSERT_NE(box, nullptr) << c.json;
        EXPECT_EQ(box->tint, c.expected) << c.json;
    }
}

TEST_F(FieldValuesTest, FieldsLeftOutKeepTheComponentsDefaults) {
    TestAllKinds* box = Instantiated(R"("count": 7)");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count, 7);
    EXPECT_EQ(box->tint, Color());
    EXPECT_TRUE(box->title.empty());
}

// Each wrong value names the file, the object, the component and the field.
TEST_F(FieldValuesTest, AWrongValueIsRefusedWithTheReason) {
    struct Case {
        const char* field;
        const char* value;
        const char* reason;
    };
    // The rows probe the edges of what a kind accepts. Integers are held to the range of the
    // field's type, so 256 is one too many for "small" and 3000000000 exceeds 2147483647; 1e300 is
    // a valid double but too large for the float "speed". "weather" takes names or numbers from 0
    // to 2, while "gear" takes numbers only. In arrays the reason gives the zero-based position of
    // the bad value.
    const Case cases[] = {
        {"flag", "1", "expected true or false, got an integer"},
        {"count", "1.5", "expected an integer, got a number"},
        {"count", R"("3")", "expected an integer, got a string"},
        {"count", "3000000000", "3000000000 is out of range (-2147483648 to 2147483647)"},
        {"small", "256", "256 is out of range (0 to 255)"},
        {"small", "-1", "-1 is out of range (0 to 255)"},
        {"weather", R"("Windy")", "unknown value \"Windy\" (one of Sunny, Rainy, Foggy)"},
        {"weather", "3", "3 is out of range (0 to 2)"},
        {"weather", "true", "expected a name or a number, got a bool"},
        {"gear", R"("First")", "expected an integer, got a string"},
        {"speed", R"("fast")", "expected a number, got a string"},
        {"speed", "1e300", "1e+300 is out of range"},
        {"title", "5", "expected a string, got an integer"},
        {"size", "[1]", "expected [x, y], got 1 values"},
        {"offset", R"([1, "a", 3])", "expected [x, y, z], got a string at 1"},
        {"turn", "[0, 0]", "expected Euler degrees [x, y, z], got 2 values"},
        {"tint", R"("#GG0000")",
         "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got \"#GG0000\""},
        {"tint", R"("#FFF")", "expected \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a], got \"#FFF\""},
        {"tint", "[255, 128, 0]", "colour channel 0 is 255; channels run from 0 to 1"},
        {"numbers", R"([1, "x"])", "element 1: expected an integer, got a string"},
        {"numbers", "3", "expected an array, got an integer"},
        {"forecast", R"(["Rainy", "Hail"])",
         "element 1: unknown value \"Hail\" (one of Sunny, Rainy, Foggy)"},
    };
    for (const Case& c : cases) {
        // The path is reused without a clear because a failed load caches nothing.
        content.files["t.json"] = BoxWith(std::string("\"") + c.field + "\": " + c.value);
        // Error returns an empty string when the file loads, so a value accepted by mistake fails
        // here too.
        EXPECT_EQ(content.Error("t.json"),
                  std::string("data/t.json: Box: component TestAllKinds: field \"") + c.field +
                      "\": " + c.reason)
            << c.field << " = " << c.value;
    }
}

TEST_F(FieldValuesTest, FieldsDeclaredInABaseClassAreShared) {
    // The inherited field sits beside the component's own, with no nesting by class.
    content.files["t.json"] = R"({"name": "D", "components": [
        {"type": "TestDerived", "baseValue": 1.5, "own": 2}]})";
    auto prefab = content.Load("t.json");
    ASSERT_NE(prefab, nullptr);
    auto* derived = Instantiate(*prefab)->GetComponent<test::TestDerived>();
    EXPECT_FLOAT_EQ(derived->baseValue, 1.5f);
    EXPECT_EQ(derived->own, 2);
}

TEST_F(FieldValuesTest, ObjectsTakeTagLayerActiveAndTransform) {
    content.files["t.json"] = R"({"name": "A", "tag": "Player", "layer": "UI",
        "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 2],
        "children": [{"name": "B", "layer": 4, "active": false}]})";
    auto prefab = content.Load("t.json");
    ASSERT_NE(prefab, nullptr);
    GameObject* a = Instantiate(*prefab);
    EXPECT_EQ(a->tag, "Player");
    // The layer name "UI" resolves to number 5; child B below gives its layer as a number
    // directly.
    EXPECT_EQ(a->layer, 5);
    EXPECT_EQ(a->transform().localPosition, Vector3(1, 2, 3));
    EXPECT_TRUE(SameRotation(a->transform().localRotation, Quaternion::Euler(0, 0, 90)));
    EXPECT_EQ(a->transform().localScale, Vector3(2, 2, 2));
    GameObject& b = a->transform().GetChild(0)->gameObject();
    EXPECT_EQ(b.layer, 4);
    EXPECT_FALSE(b.activeSelf());
    EXPECT_EQ(b.tag, "Untagged");
}

TEST_F(FieldValuesTest, SceneDataReadsAsFieldKinds) {
    // Keys other than "roots" are kept as scene data without a declared kind, so "music": 4 loads
    // without complaint and is refused only when read as a string.
    content.files["scenes/S.json"] = R"({"roots": [], "skyColor": "#000080",
        "spawnPoints": [[0, 0, 0], [3, 0, 0]], "music": 4})";
    auto scene = content.Load("scenes/S.json");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->SceneValue<Color>("skyColor").Value(), Color(0, 0, 128 / 255.0f, 1));
    EXPECT_EQ(scene->SceneValue<std::vector<Vector3>>("spawnPoints").Value().size(), 2u);
    EXPECT_EQ(scene->SceneValue<std::string>("music").Error(),
              "scenes/S.json: \"music\": expected a string, got an integer");
    EXPECT_EQ(scene->SceneValue<int>("fog").Error(), "scenes/S.json: no scene data \"fog\"");
    // skyColor, spawnPoints and music; "roots" does not count.
    EXPECT_EQ(scene->SceneData().size(), 3u);
}

}  // namespace
