/*
 * Loads templates that are broken in one place and compares the complete error message. The table
 * below pairs in-memory files with the expected text, and one parameterized test runs every row
 * through a MemoryContent of its own. A message generally leads from the file to the object's
 * path, then to the component and field where they apply, and ends with the reason; trouble in a
 * nested or named file adds who referred to it. The separate tests at the end cover a missing
 * file, the cache after a failed load, and the promise that a refused template leaves no object in
 * the scene.
 */
#include "platform/engine/Simulation.h"
#include "platform/prefabs/Instantiate.h"
#include "tests/platform/prefabs/MemoryContent.h"
#include "tests/platform/prefabs/TestComponents.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace platform;
using platform::test::MemoryContent;

// A screen layout with a content panel, the shape most test cases bend one place of.
std::string Screen(const std::string& continueComponents, const std::string& extraChildren = "") {
    // The first argument is spliced between the brackets of Continue's component array, so it is a
    // comma-separated list of component objects. The second follows Continue's closing brace and
    // must begin with a comma when it is not empty. Paths in references start below the root:
    // "Content/Title" is a valid target with a TestLabel, "Content" exists but has no component,
    // and errors in the first argument are reported at Screen/Content/Continue.
    return R"({
  "name": "Screen",
  "children": [
    {"name": "Content", "children": [
      {"name": "Title", "components": [{"type": "TestLabel", "text": "Sign up"}]},
      {"name": "Continue", "components": [)" +
           continueComponents + R"(]})" + extraChildren + R"(
    ]}
  ]
})";
}

// One row of the table: the files to offer, keyed by path, and the error that loading them must
// give.
struct ErrorCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::map<std::string, std::string> files;  ///< loads "t.json" (or "prefabs/A.json")
    // Compared in full, so rewording a message in the loader means updating the rows that quote
    // it.
    std::string expected;
};

// Keeps test names free of the parameter's bytes (addresses change from run to run).
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

// Holds no Simulation, since these cases stop at loading and never create an object.
class PrefabErrorsTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PrefabErrorsTest, TheFirstErrorNamesFileObjectAndField) {
    MemoryContent content;
    // The library asks this map for a file at the moment it loads one, so filling it after
    // construction is early enough.
    content.files = GetParam().files;
    // The entry file has to be chosen by name, because the map is sorted and "prefabs/Row.json"
    // comes before "t.json". The two cycle cases have no "t.json" and start at "prefabs/A.json",
    // which fixes where the reported chain begins: A, then B, then A again.
    const std::string load = content.files.contains("t.json") ? "t.json" : "prefabs/A.json";
    // A template that loads gives an empty string, so a case that stops failing is caught as well.
    EXPECT_EQ(content.Error(load), GetParam().expected);
}

const ErrorCase ERROR_CASES[] = {
    {"SyntaxErrorGivesLineAndColumn",
     {{"t.json", "{\n  // a comment line counts too\n  \"name\": \"A\",\n  \"tag\": }\n"}},
     "data/t.json: line 4, column 10: syntax error while parsing value - unexpected '}'; "
     "expected '[', '{', or a literal"},
    {"MissingCommaGivesLineAndColumn",
     {{"t.json", "{\"name\": \"A\"\n \"tag\": \"B\"}"}},
     "data/t.json: line 2, column 6: syntax error while parsing object - unexpected string "
     "literal; expected '}'"},
    {"UnknownComponent",
     {{"t.json", Screen(R"({"type": "Buton"})")}},
     "data/t.json: Screen/Content/Continue: unknown component \"Buton\""},
    {"UnknownField",
     {{"t.json", Screen(R"({"type": "TestLabel", "onClik": 1})")}},
     "data/t.json: Screen/Content/Continue: component TestLabel: unknown field \"onClik\""},
    {"WrongType",
     {{"t.json", Screen(R"({"type": "TestLabel", "text": 12})")}},
     "data/t.json: Screen/Content/Continue: component TestLabel: field \"text\": expected a "
     "string, got an integer"},
    {"DanglingReference",
     {{"t.json", Screen(R"({"type": "TestLinks", "label": "Content/Tilte"})")}},
     "data/t.json: Screen/Content/Continue: component TestLinks: field \"label\": no object at "
     "path \"Content/Tilte\" (\"Content\" has no child \"Tilte\")"},
    {"ReferenceToAnObjectWithoutThatComponent",
     {{"t.json", Screen(R"({"type": "TestLinks", "label": "Content"})")}},
     "data/t.json: Screen/Content/Continue: component TestLinks: field \"label\": object "
     "\"Content\" has no TestLabel component"},
    {"DanglingReferenceInAList",
     {{"t.json", Screen(R"({"type": "TestLinks", "labels": ["Content/Title", "Content/Nope"]})")}},
     "data/t.json: Screen/Content/Continue: component TestLinks: field \"labels\"[1]: no object "
     "at path \"Content/Nope\" (\"Content\" has no child \"Nope\")"},
    {"MalformedObjectPath",
     {{"t.json", Screen(R"({"type": "TestLinks", "object": "Content//Title"})")}},
     "data/t.json: Screen/Content/Continue: component TestLinks: field \"object\": bad object "
     "path \"Content//Title\" (names joined by \"/\"; \"\" for the root)"},
    {"AmbiguousReference",
     {{"t.json", R"({"name": "List", "components": [{"type": "TestLinks", "object": "Row/Label"}],
        "children": [{"prefab": "prefabs/Row.json"}, {"prefab": "prefabs/Row.json"}]})"},
      {"prefabs/Row.json", R"({"name": "Row", "children": [{"name": "Label"}]})"}},
     "data/t.json: List: component TestLinks: field \"object\": path \"Row/Label\" is "
     "ambiguous: \"List\" has two children named \"Row\""},
    {"MissingRequiredField",
     {{"t.json", Screen(R"({"type": "TestNeedsLabel", "label": "Content/Title"})")}},
     "data/t.json: Screen/Content/Continue: component TestNeedsLabel: missing field \"level\""},
    {"RequiredReferenceGivenNull",
     {{"t.json", Screen(R"({"type": "TestNeedsLabel", "label": null, "level": 1})")}},
     "data/t.json: Screen/Content/Continue: component TestNeedsLabel: field \"label\": expected "
     "an object path, got null"},
    {"ComponentWithoutType",
     {{"t.json", Screen(R"({"text": "x"})")}},
     "data/t.json: Screen/Content/Continue: components[0]: missing key \"type\""},
    {"UnknownObjectKey",
     {{"t.json", R"({"name": "A", "positon": [0, 0, 0]})"}},
     "data/t.json: A: unknown key \"positon\""},
    {"ObjectWithoutName",
     {{"t.json", R"({"name": "A", "children": [{"name": "B"}, {"tag": "x"}]})"}},
     "data/t.json: A/children[1]: missing key \"name\""},
    {"UnknownLayer",
     {{"t.json", R"({"name": "A", "layer": "Cars"})"}},
     "data/t.json: A: \"layer\": unknown layer \"Cars\""},
    {"NotATemplate",
     {{"t.json", "[1, 2]"}},
     "data/t.json: expected a template (an object with \"name\") or a scene file (an object "
     "with \"roots\"), got an array"},
    {"MissingNestedFile",
     {{"t.json",
       R"({"name": "List", "children": [{"prefab": "prefabs/Row.json", "name": "Row1"}]})"}},
     "data/t.json: List/Row1: nested template \"prefabs/Row.json\" not found"},
    {"NestedPathLeavingTheContentFolder",
     {{"t.json", R"({"name": "List", "children": [{"prefab": "../secret.json"}]})"}},
     "data/t.json: List/children[0]: \"prefab\": bad file path \"../secret.json\": no empty, "
     "\".\" or \"..\" parts"},
    {"CycleOfNestedTemplates",
     {{"prefabs/A.json",
       R"({"name": "A", "children": [{"prefab": "prefabs/B.json", "name": "Forth"}]})"},
      {"prefabs/B.json",
       R"({"name": "B", "children": [{"prefab": "prefabs/A.json", "name": "Back"}]})"}},
     "data/prefabs/B.json: B/Back: nested template \"prefabs/A.json\" forms a cycle: "
     "prefabs/A.json -> prefabs/B.json -> prefabs/A.json (nested in data/prefabs/A.json: A/Forth)"},
    {"TemplateNestingItself",
     {{"prefabs/A.json", R"({"name": "A", "children": [{"prefab": "prefabs/A.json"}]})"}},
     "data/prefabs/A.json: A/children[0]: nested template \"prefabs/A.json\" forms a cycle: "
     "prefabs/A.json -> prefabs/A.json"},
    {"ErrorInsideANestedFileNamesThatFile",
     {{"t.json",
       R"({"name": "List", "children": [{"prefab": "prefabs/Row.json", "name": "Row1"}]})"},
      {"prefabs/Row.json",
       R"({"name": "Row", "children": [{"name": "Label", "components": [{"type": "TestLabel", "txt": "x"}]}]})"}},
     "data/prefabs/Row.json: Row/Label: component TestLabel: unknown field \"txt\" (nested in "
     "data/t.json: List/Row1)"},
    {"NestedEntryWithComponents",
     {{"t.json",
       R"({"name": "List", "children": [{"prefab": "prefabs/Row.json", "components": []}]})"},
      {"prefabs/Row.json", R"({"name": "Row"})"}},
     "data/t.json: List/children[0]: unknown key \"components\" (a nested template takes no "
     "components or children; see \"overrides\")"},
    {"NestingASceneFile",
     {{"t.json", R"({"name": "List", "children": [{"prefab": "scenes/S.json"}]})"},
      {"scenes/S.json", R"({"roots": []})"}},
     "data/t.json: List/children[0]: nested file \"scenes/S.json\" is a scene file, not a "
     "template"},
    {"OverrideOfAMissingObject",
     {{"t.json", R"({"name": "List", "children": [{"prefab": "prefabs/Row.json",
        "overrides": [{"path": "Labl", "type": "TestLabel", "text": "x"}]}]})"},
      {"prefabs/Row.json",
       R"({"name": "Row", "children": [{"name": "Label", "components": [{"type": "TestLabel"}]}]})"}},
     "data/t.json: List/Row: overrides[0]: no object at path \"Labl\" (\"Row\" has no child "
     "\"Labl\")"},
    {"OverrideOfAMissingComponent",
     {{"t.json", R"({"name": "List", "children": [{"prefab": "prefabs/Row.json",
        "overrides": [{"path": "Label", "type": "TestLinks"}]}]})"},
      {"prefabs/Row.json",
       R"({"name": "Row", "children": [{"name": "Label", "components": [{"type": "TestLabel"}]}]})"}},
     "data/t.json: List/Row/Label: overrides[0]: no component TestLinks on this object"},
    {"TemplateFieldNamingAMissingFile",
     {{"t.json",
       R"({"name": "Spawner", "components": [{"type": "TestSpawner", "row": "prefabs/Nope.json"}]})"}},
     "data/t.json: Spawner: component TestSpawner: field \"row\": template \"prefabs/Nope.json\" "
     "not found"},
    {"TemplateFieldNamingABrokenFile",
     {{"t.json",
       R"({"name": "Spawner", "components": [{"type": "TestSpawner", "extras": ["prefabs/Bad.json"]}]})"},
      {"prefabs/Bad.json", R"({"name": "Bad", "active": 1})"}},
     "data/prefabs/Bad.json: Bad: \"active\": expected true or false, got an integer (named by "
     "data/t.json: Spawner: component TestSpawner: field \"extras\")"},
    {"RootPathInASceneFile",
     {{"t.json",
       R"({"roots": [{"name": "A", "components": [{"type": "TestLinks", "object": ""}]}]})"}},
     "data/t.json: A: component TestLinks: field \"object\": in a scene file a path starts with "
     "a root object's name"},
};

// Each row becomes a test of its own, ending in the row's name, for example .../UnknownField, so a
// single case can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Cases, PrefabErrorsTest, ::testing::ValuesIn(ERROR_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefabLoadTest, AMissingFileIsReported) {
    MemoryContent content;
    // Nothing was parsed, so the message has no object part, just the file and the reason.
    EXPECT_EQ(content.Error("ui/Nothing.json"), "data/ui/Nothing.json: file not found");
}

TEST(PrefabLoadTest, AFailedLoadCachesNothingAndAFixedFileLoads) {
    MemoryContent content;
    content.files["prefabs/Row.json"] = R"({"name": "Row"})";
    // The order of the children matters: the first entry makes the loader read Row.json, and the
    // second, whose name is a number, then makes the whole load fail.
    content.files["t.json"] =
        R"({"name": "List", "children": [{"prefab": "prefabs/Row.json"}, {"name": 3}]})";
    // Just the failure matters here; the wording of such messages is covered by the table.
    EXPECT_NE(content.Error("t.json"), "");
    // Row.json loaded as part of the failed load; it must come back fresh, not from the cache.
    content.files["prefabs/Row.json"] = R"({"name": "Row2"})";
    content.files["t.json"] = R"({"name": "List", "children": [{"prefab": "prefabs/Row.json"}]})";
    // The library is deliberately not cleared, since the test is about what the failed load left
    // behind.
    auto fixed = content.Load("t.json");
    ASSERT_NE(fixed, nullptr);
    // The nesting entry gives no name, so the child takes the one from the inner file. "Row" here
    // would mean that the template read during the failed load had been kept.
    EXPECT_EQ(fixed->Root().children.front().name, "Row2");
}

// The Simulation provides the active scene whose root objects are counted.
TEST(PrefabLoadTest, AnInvalidTemplateCreatesNoObject) {
    Simulation sim;
    MemoryContent content;
    content.files["t.json"] = Screen(R"({"type": "TestLabel", "text": false})");
    // Goes to the library directly, because MemoryContent's Load would record the expected refusal
    // as a test failure.
    auto loaded = content.library.Load("t.json");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(sim.engine().scenes.ActiveScene().rootCount(), 0u);
    // The default library's path form refuses the same way, with the message.
    auto made = Instantiate("no/such/template.json");
    EXPECT_FALSE(made);
    // Looks for the reason alone, so the test does not depend on how the path in front of it is
    // written.
    EXPECT_NE(made.Error().find("file not found"), std::string::npos);
    // Counted again, because this second attempt went through Instantiate itself rather than
    // stopping at a load.
    EXPECT_EQ(sim.engine().scenes.ActiveScene().rootCount(), 0u);
}

}  // namespace
