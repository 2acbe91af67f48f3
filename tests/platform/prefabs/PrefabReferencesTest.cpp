/*
 * Checks how object paths in a template become pointers between the objects of one instance, and
 * when component callbacks run relative to that. SetUp loads one Panel template, and most tests
 * instantiate it and compare link fields with objects found by path. The last callback tests read
 * the Journal, a shared list of "create:" and "enable:" entries, which therefore has to be emptied
 * before each test. Instantiation creates the objects, resolves the links, runs the create
 * callbacks and then the enable callbacks.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/Instantiate.h"
#include "tests/platform/prefabs/MemoryContent.h"
#include "tests/platform/prefabs/TestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace platform;
using platform::test::Journal;
using platform::test::MemoryContent;
using platform::test::TestLabel;
using platform::test::TestLinks;

// The links come first in the file, so every reference points forward to an object that
// does not exist yet when the links are created.
constexpr const char* PANEL = R"({
  "name": "Panel",
  "components": [{"type": "TestLinks", "object": "", "anchor": ".", "label": "Content/List/Second",
                  "labels": ["Title", "Content/List/Second", null, "Title"], "any": "Title"}],
  "children": [
    {"name": "Links", "components": [{"type": "TestLinks", "label": "Title"}]},
    {"name": "Title", "components": [{"type": "TestLabel", "text": "title"}]},
    {"name": "Content", "children": [
      {"name": "List", "children": [
        {"name": "First", "components": [{"type": "TestLabel", "text": "first"}]},
        {"name": "Second", "components": [{"type": "TestLabel", "text": "second"}]}
      ]}
    ]}
  ]
})";

class PrefabReferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        content.files["ui/Panel.json"] = PANEL;
        panelTemplate = content.Load("ui/Panel.json");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // template without checking it.
        ASSERT_NE(panelTemplate, nullptr);
    }
    static TestLabel* LabelAt(GameObject* root, const char* path) {
        Transform* t = root->transform().Find(path);
        return t ? t->gameObject().GetComponent<TestLabel>() : nullptr;
    }

    Simulation sim;
    MemoryContent content;
    std::shared_ptr<const Prefab> panelTemplate;
};

TEST_F(PrefabReferencesTest, ASiblingsComponentAndAChildByPathResolve) {
    GameObject* panel = Instantiate(*panelTemplate);
    ASSERT_NE(panel, nullptr);
    auto* siblingLinks = panel->transform().Find("Links")->gameObject().GetComponent<TestLinks>();
    // "Title" is written on the child Links but is looked up from Panel, the file's root, and so
    // finds a sibling.
    EXPECT_EQ(siblingLinks->label, LabelAt(panel, "Title"));
    auto* rootLinks = panel->GetComponent<TestLinks>();
    EXPECT_EQ(rootLinks->label, LabelAt(panel, "Content/List/Second"));
    EXPECT_EQ(rootLinks->label->text, "second");
}

TEST_F(PrefabReferencesTest, TheRootAndItsTransformByEmptyOrDotPath) {
    GameObject* panel = Instantiate(*panelTemplate);
    auto* links = panel->GetComponent<TestLinks>();
    EXPECT_EQ(links->object, panel);
    // The field's type decides what a path yields: the root's path gives the object for one field
    // and its transform for the other.
    EXPECT_EQ(links->anchor, &panel->transform());
    EXPECT_EQ(links->any, LabelAt(panel, "Title"));  // a base-class reference takes any component
}

TEST_F(PrefabReferencesTest, AVectorOfReferencesKeepsOrderNullsAndRepeats) {
    GameObject* panel = Instantiate(*panelTemplate);
    auto* links = panel->GetComponent<TestLinks>();
    TestLabel* title = LabelAt(panel, "Title");
    // The null keeps its slot and the repeated "Title" gives the same pointer twice, so the list
    // has four entries in file order.
    EXPECT_EQ(links->labels, (std::vector<TestLabel*>{title, LabelAt(panel, "Content/List/Second"),
                                                      nullptr, title}));
}

TEST_F(PrefabReferencesTest, EachInstanceGetsItsOwnTargets) {
    GameObject* one = Instantiate(*panelTemplate);
    GameObject* two = Instantiate(*panelTemplate);
    EXPECT_EQ(two->GetComponent<TestLinks>()->label, LabelAt(two, "Content/List/Second"));
    // Guards against targets being stored in the shared template, which would make both panels
    // point at one label.
    EXPECT_NE(two->GetComponent<TestLinks>()->label, one->GetComponent<TestLinks>()->label);
}

TEST_F(PrefabReferencesTest, OnCreateSeesResolvedReferencesAndRunsBeforeAnyOnEnable) {
    GameObject* panel = Instantiate(*panelTemplate);
    auto* links = panel->GetComponent<TestLinks>();
    // The target was created after the links, yet the links saw it, with its text set.
    EXPECT_EQ(links->labelTextOnCreate, "second");
    EXPECT_EQ(links->labelsOnCreate, 4u);
    const auto& events = Journal();
    // Panel has five components, two TestLinks and three TestLabel, and each logs one create and
    // one enable.
    ASSERT_EQ(events.size(), 10u);
    const auto firstEnable = std::find_if(events.begin(), events.end(), [](const std::string& e) {
        return e.starts_with("enable:");
    });
    EXPECT_TRUE(std::all_of(events.begin(), firstEnable,
                            [](const std::string& e) { return e.starts_with("create:"); }));
    // Together with the check above, this means that all five creates come before the first
    // enable.
    EXPECT_EQ(firstEnable - events.begin(), 5);
}

TEST_F(PrefabReferencesTest, AnInstanceUnderAParentKeepsItsLocalPlacement) {
    content.files["prefabs/Marker.json"] = R"({"name": "Marker", "position": [0, 1, 0]})";
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().localPosition = {10, 0, 0};
    GameObject* marker = Instantiate(*content.Load("prefabs/Marker.json"), &holder->transform());
    EXPECT_EQ(marker->transform().parent(), &holder->transform());
    // The template's position stays local to the parent: (10, 0, 0) plus (0, 1, 0) gives the world
    // position (10, 1, 0).
    EXPECT_EQ(marker->transform().position(), Vector3(10, 1, 0));
}

TEST_F(PrefabReferencesTest, AnInactiveObjectIsBuiltButNotEnabled) {
    content.files["prefabs/Hidden.json"] = R"({"name": "Hidden", "active": false,
        "components": [{"type": "TestLabel", "text": "h"}, {"type": "TestLabel", "text": "off", "enabled": false}]})";
    GameObject* hidden = Instantiate(*content.Load("prefabs/Hidden.json"));
    EXPECT_FALSE(hidden->activeSelf());
    // Both components are created in file order although the object is inactive; enabling waits
    // for SetActive.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create:h", "create:off"}));
    hidden->SetActive(true);
    // "off" comes second in the file, so an enable entry for it would have followed this one.
    EXPECT_EQ(Journal().back(), "enable:h");
    EXPECT_FALSE(hidden->GetComponents<TestLabel>()[1]->enabled());
}

}  // namespace
