/*
 * Pins down the order in which the engine calls component hooks during creation, a frame,
 * disabling and destruction. Recorder components append their id and the hook's name to one shared
 * journal, and the tests compare it with the expected sequence after calling Step. Because the
 * journal is shared, it also shows the order between different objects. Further tests destroy and
 * create objects in the middle of an update and hold hooks back with a construction scope.
 */
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

std::vector<std::string> journal;

class Recorder : public Component {
public:
    // The id prefixes each entry, so recorders on different objects can be told apart.
    explicit Recorder(std::string n = "r") : id(std::move(n)) {}
    std::string id;
    void OnCreate() override { journal.push_back(id + ".create"); }
    void OnEnable() override { journal.push_back(id + ".enable"); }
    void OnStart() override { journal.push_back(id + ".start"); }
    void OnFixedUpdate() override { journal.push_back(id + ".fixed"); }
    void OnUpdate() override { journal.push_back(id + ".update"); }
    void OnLateUpdate() override { journal.push_back(id + ".late"); }
    void OnDisable() override { journal.push_back(id + ".disable"); }
    void OnDestroy() override { journal.push_back(id + ".destroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The journal is global, so entries left by an earlier test must be removed first.
    void SetUp() override { journal.clear(); }
    // The expected journals hold one fixed entry per frame because of this rate. Another value
    // could change their number.
    Simulation sim{50};  // one fixed step (0.02 s) per frame
};

TEST_F(LifecycleTest, HooksRunInOrderThroughAFrameAndDestruction) {
    GameObject* object = GameObject::Create("A");
    object->AddComponent<Recorder>("a");
    sim.Step();
    // Called between frames, this only marks the object: the journal below has no disable or
    // destroy yet, and both arrive with the next Step.
    GameObject::Destroy(object);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.fixed",
                                                 "a.update", "a.late"}));
    sim.Step();
    EXPECT_EQ(journal.back(), "a.destroy");
    EXPECT_EQ(journal[journal.size() - 2], "a.disable");
    EXPECT_FALSE(GameObject::Exists(object));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndStartRunsOnlyOnce) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->AddComponent<Recorder>("c");
    sim.Step();
    // Drops the create, enable, start and first frame entries, so a second start would show up in
    // the final comparison.
    journal.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The parent is inactive, so this frame adds no fixed, update or late entry for the child.
    sim.Step();
    parent->SetActive(true);
    sim.Step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"c.disable", "c.enable", "c.fixed", "c.update", "c.late"}));
}

TEST_F(LifecycleTest, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>("a");
    // Create and enable have run by now, but start waits for a frame in which the component is
    // enabled.
    r->SetEnabled(false);
    sim.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable", "a.disable"}));
    r->SetEnabled(true);
    sim.Step();
    // Entries 0 to 2 are the create, enable and disable checked above, so the new ones begin at
    // index 3.
    EXPECT_EQ(journal[3], "a.enable");
    EXPECT_EQ(journal[4], "a.start");
}

// Destroys another object and creates a new one from inside its own update.
class Meddler : public Component {
public:
    GameObject* victim = nullptr;
    void OnUpdate() override {
        journal.push_back("m.update");
        if (victim) {
            GameObject::Destroy(victim);
            // Cleared so that the swap happens once, and later updates only log.
            victim = nullptr;
            GameObject::Create("Late")->AddComponent<Recorder>("late");
        }
    }
};

TEST_F(LifecycleTest, DestroyDuringUpdateStopsUpdatesAtOnceAndNewcomersWaitForNextFrame) {
    auto* meddler = GameObject::Create("M")->AddComponent<Meddler>();
    // Created after the meddler on purpose: v comes later in the update order, so it is still
    // waiting for its update when it is destroyed.
    GameObject* victim = GameObject::Create("V");
    victim->AddComponent<Recorder>("v");
    meddler->victim = victim;
    sim.Step();
    // v was enabled after m, so it would update after m in this frame: it must not.
    const std::vector<std::string> expected{"v.create",    "v.enable",  "v.start",
                                            "v.fixed",     "m.update",  "late.create",
                                            "late.enable", "v.disable", "v.destroy"};
    EXPECT_EQ(journal, expected);
    journal.clear();
    sim.Step();
    // In its first full frame the newcomer is started before the fixed step, and its update comes
    // after that of the older m.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.start", "late.fixed", "m.update",
                                                 "late.update", "late.late"}));
}

TEST_F(LifecycleTest, ConstructionScopeRunsEveryCreateBeforeAnyEnable) {
    {
        // While this scope is open, the hooks of new components are held back. They run when it
        // closes at the end of the block, which is why the journal is still empty inside it.
        Engine::ConstructionScope scope(sim.engine());
        GameObject* a = GameObject::Create("A");
        a->AddComponent<Recorder>("a");
        GameObject::Create("B", &a->transform())->AddComponent<Recorder>("b");
        EXPECT_TRUE(journal.empty());
    }
    // With every create done first, an OnEnable can rely on the other objects of the group having
    // been created.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "b.create", "a.enable", "b.enable"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* object = GameObject::Create("A");
    auto* r = object->AddComponent<Recorder>("a");
    GameObject::Destroy(r);
    // The component can no longer be found right after Destroy, before any Step has run.
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    sim.Step();
    EXPECT_TRUE(GameObject::Exists(object));
    // The component has left the object's list after the Step, while the object itself still
    // exists.
    EXPECT_TRUE(object->components().empty());
    EXPECT_EQ(journal.back(), "a.destroy");
}

}  // namespace
