/*
 * Checks templates that nest other templates through a "prefab" entry, and component fields that
 * merely name a template for later use. Each test writes an outer file next to the shared Row
 * file, loads and instantiates it, then looks objects up by path. Three rules run through the
 * tests: a reference is resolved from the root of the file that writes it, the outermost file wins
 * when several set the same field, and one parsed template serves all its instances without being
 * changed by them. Nesting builds the inner objects at once, whereas a template field builds
 * nothing until it is instantiated.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/Instantiate.h"
#include "tests/platform/prefabs/MemoryContent.h"
#include "tests/platform/prefabs/TestComponents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;
using platform::test::MemoryContent;
using platform::test::TestLabel;
using platform::test::TestLinks;
using platform::test::TestSpawner;

// A row whose links point inside the row: nested, they must point inside each instance.
constexpr const char* ROW = R"({
  "name": "Row", "position": [0, 5, 0],
  "components": [{"type": "TestLinks", "label": "Label"}],
  "children": [{"name": "Label", "components": [{"type": "TestLabel", "text": "row"}]}]
})";

class NestedPrefabTest : public ::testing::Test {
protected:
    // The fixture, with its library and cache, is new for each test, so a test adds just the outer
    // files it needs.
    void SetUp() override { content.files["prefabs/Row.json"] = ROW; }
    // The path starts below the root and leaves out the root's own name: "Second/Label" from List,
    // not "List/Second/Label".
    static GameObject& At(GameObject* root, const char* path) {
        Transform* t = root->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->gameObject();
    }

    Simulation sim;
    MemoryContent content;
};

TEST_F(NestedPrefabTest, NestedTemplatesTakeNameTransformAndActiveOverrides) {
    // The first entry overrides nothing and so keeps the name "Row" and position (0, 5, 0); the
    // second replaces name, position and active state but still gets the row's components and
    // children.
    content.files["ui/List.json"] = R"({"name": "List", "children": [
        {"prefab": "prefabs/Row.json"},
        {"prefab": "prefabs/Row.json", "name": "Second", "position": [0, -40, 0], "active": false}
    ]})";
    GameObject* list = Instantiate(*content.Load("ui/List.json"));
    ASSERT_EQ(list->transform().childCount(), 2u);
    GameObject& first = At(list, "Row");
    GameObject& second = At(list, "Second");
    EXPECT_EQ(first.transform().localPosition, Vector3(0, 5, 0));  // the row's own
    EXPECT_EQ(second.transform().localPosition, Vector3(0, -40, 0));
    EXPECT_TRUE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());
    EXPECT_EQ(At(list, "Second/Label").GetComponent<TestLabel>()->text, "row");
}

TEST_F(NestedPrefabTest, ReferencesInsideANestedTemplateStayInsideEachInstance) {
    content.files["ui/List.json"] = R"({"name": "List", "children": [
        {"prefab": "prefabs/Row.json", "name": "A"}, {"prefab": "prefabs/Row.json", "name": "B"}]})";
    GameObject* list = Instantiate(*content.Load("ui/List.json"));
    // The row's file says "Label", which is looked up from the row's root. From List it would
    // match nothing, as List's children are A and B. Checking both instances also rules out one
    // linking to the other's label.
    EXPECT_EQ(At(list, "A").GetComponent<TestLinks>()->label,
              At(list, "A/Label").GetComponent<TestLabel>());
    EXPECT_EQ(At(list, "B").GetComponent<TestLinks>()->label,
              At(list, "B/Label").GetComponent<TestLabel>());
}

TEST_F(NestedPrefabTest, TheOuterFileReferencesIntoANestedInstance) {
    // Here the links belong to List, so their paths start at List and use the names given by the
    // nesting entries, "A" and "B", instead of the row's own name.
    content.files["ui/List.json"] = R"({"name": "List",
        "components": [{"type": "TestLinks", "labels": ["A/Label", "B/Label"]}],
        "children": [{"prefab": "prefabs/Row.json", "name": "A"}, {"prefab": "prefabs/Row.json", "name": "B"}]})";
    GameObject* list = Instantiate(*content.Load("ui/List.json"));
    EXPECT_EQ(list->GetComponent<TestLinks>()->labels,
              (std::vector<TestLabel*>{At(list, "A/Label").GetComponent<TestLabel>(),
                                       At(list, "B/Label").GetComponent<TestLabel>()}));
}

TEST_F(NestedPrefabTest, OverridesSetFieldsInsideTheNestedInstanceOnly) {
    // Two starting points meet in an override: "path" counts from the nested root, with "" meaning
    // the row itself, while the value "Header" counts from List.
    content.files["ui/List.json"] = R"({"name": "List", "children": [
        {"name": "Header", "components": [{"type": "TestLabel", "text": "header"}]},
        {"prefab": "prefabs/Row.json", "name": "A", "overrides": [
            {"path": "Label", "type": "TestLabel", "text": "first", "order": 1},
            {"path": "", "type": "TestLinks", "label": "Header"}]},
        {"prefab": "prefabs/Row.json", "name": "B"}]})";
    GameObject* list = Instantiate(*content.Load("ui/List.json"));
    auto* a = At(list, "A/Label").GetComponent<TestLabel>();
    EXPECT_EQ(a->text, "first");
    EXPECT_EQ(a->order, 1);
    // B comes from the same parsed row as A, so this shows that the overrides did not reach the
    // shared template.
    EXPECT_EQ(At(list, "B/Label").GetComponent<TestLabel>()->text, "row");
    // An overriding reference is a path of the file that writes it, and wins over the row's.
    EXPECT_EQ(At(list, "A").GetComponent<TestLinks>()->label,
              At(list, "Header").GetComponent<TestLabel>());
    EXPECT_EQ(At(list, "B").GetComponent<TestLinks>()->label,
              At(list, "B/Label").GetComponent<TestLabel>());
}

TEST_F(NestedPrefabTest, AVariantIsATemplateWhoseRootNestsAnother) {
    // The root object is itself a nesting entry, so the file adds no object of its own: RedRow is
    // the row, renamed, with one label changed.
    content.files["prefabs/RedRow.json"] = R"({"prefab": "prefabs/Row.json", "name": "RedRow",
        "overrides": [{"path": "Label", "type": "TestLabel", "text": "red", "order": 7}]})";
    content.files["ui/List.json"] = R"({"name": "List", "children": [
        {"prefab": "prefabs/RedRow.json", "overrides": [{"path": "Label", "type": "TestLabel", "text": "mine"}]}]})";
    GameObject* row = Instantiate(*content.Load("prefabs/RedRow.json"));
    EXPECT_EQ(row->name, "RedRow");
    EXPECT_EQ(At(row, "Label").GetComponent<TestLabel>()->text, "red");
    // The link written in Row.json still resolves inside the renamed instance.
    EXPECT_EQ(row->GetComponent<TestLinks>()->label, At(row, "Label").GetComponent<TestLabel>());

    GameObject* list = Instantiate(*content.Load("ui/List.json"));
    auto* label = At(list, "RedRow/Label").GetComponent<TestLabel>();
    EXPECT_EQ(label->text, "mine");  // the outermost file has the last word
    // Overrides combine field by field. The text goes from "row" to "red" to "mine", but List says
    // nothing about the order, so RedRow's 7 stays.
    EXPECT_EQ(label->order, 7);
}

TEST_F(NestedPrefabTest, TemplatesAreParsedOnceAndShared) {
    content.files["ui/A.json"] = R"({"name": "A", "children": [{"prefab": "prefabs/Row.json"}]})";
    content.files["ui/B.json"] = R"({"name": "B", "children": [{"prefab": "prefabs/Row.json"}]})";
    auto a = content.Load("ui/A.json");
    auto b = content.Load("ui/B.json");
    EXPECT_EQ(a, content.Load("ui/A.json"));
    // These compare pointers, not contents: both outer templates must hold the very same Row
    // template, which is also the one the library returns for its path.
    EXPECT_EQ(a->Root().children[0].nested, b->Root().children[0].nested);
    EXPECT_EQ(a->Root().children[0].nested, content.Load("prefabs/Row.json"));
    // Objects of nested templates count too: A, Row and Label.
    EXPECT_EQ(a->ObjectCount(), 3u);
}

TEST_F(NestedPrefabTest, ATemplateFieldHoldsAValidatedTemplateForLater) {
    content.files["ui/Shop.json"] = R"({"name": "Shop", "components": [
        {"type": "TestSpawner", "row": "prefabs/Row.json", "extras": ["ui/Shop.json", null]}]})";
    GameObject* shop = Instantiate(*content.Load("ui/Shop.json"));
    auto* spawner = shop->GetComponent<TestSpawner>();
    EXPECT_EQ(spawner->row.path(), "prefabs/Row.json");
    EXPECT_EQ(spawner->row.Get(), content.Load("prefabs/Row.json"));
    // Naming oneself is no nesting cycle: the template is only made later, on demand.
    EXPECT_EQ(spawner->extras[0].Get(), content.Load("ui/Shop.json"));
    // A null entry keeps its place in the list as an empty template field.
    EXPECT_TRUE(spawner->extras[1].empty());
    // Instantiating a template field yields a result that can carry an error, unlike the form
    // taking a loaded template, which yields the object directly.
    auto row = Instantiate(spawner->row, &shop->transform());
    ASSERT_TRUE(row) << row.Error();
    EXPECT_EQ(row.Value()->transform().parent(), &shop->transform());
}

TEST_F(NestedPrefabTest, TemplatesMayNameATemplateThatNestsThem) {
    // Shop names Stall (for later); Stall nests Shop. Neither is a cycle of nesting.
    content.files["ui/Shop.json"] = R"({"name": "Shop", "components": [
        {"type": "TestSpawner", "row": "prefabs/Stall.json"}]})";
    content.files["prefabs/Stall.json"] =
        R"({"name": "Stall", "children": [{"prefab": "ui/Shop.json"}]})";
    // Loading Shop also checks the Stall it names, and Stall nests Shop, whose load is still under
    // way; this must not be reported as a cycle.
    auto shop = content.Load("ui/Shop.json");
    ASSERT_NE(shop, nullptr);
    GameObject* made = Instantiate(*shop);
    // The expansion ends here: the new Stall contains a Shop, and that Shop again just names Stall
    // without building it.
    auto stall = Instantiate(made->GetComponent<TestSpawner>()->row);
    ASSERT_TRUE(stall) << stall.Error();
    EXPECT_EQ(stall.Value()->transform().GetChild(0)->gameObject().name, "Shop");
}

}  // namespace
