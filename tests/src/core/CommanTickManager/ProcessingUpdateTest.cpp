/*
 * Tests the manager that calls Tick, FixedTick and LateTick on registered objects. The fixture
 * creates one manager in a 50 frames per second simulation. Small helper types write to a shared
 * journal when called, which proves order and frequency, while Counts and Sizes compare the
 * manager's counters with its actual lists. Spinner covers the case of a component that registers
 * itself.
 */
#include "core/CommanTickManager/ProcessingUpdate.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CommanTickManager;
using platform::GameObject;

// Shared by all the tests here, so SetUp empties it before each one.
std::vector<std::string> journal;

struct Ticker : ITick {
    std::string id;
    explicit Ticker(std::string n) : id(std::move(n)) {}
    void Tick() override { journal.push_back(id + ".tick"); }
};

struct Fixed : IFixedTick {
    void FixedTick() override { journal.push_back("fixed"); }
};

struct TickAndLate : ITick, ILateTick {
    void Tick() override { journal.push_back("both.tick"); }
    void LateTick() override { journal.push_back("both.late"); }
};

// The bodies are empty because this type is used only to see which lists an object enters and
// leaves.
struct AllThree : ITick, IFixedTick, ILateTick {
    void Tick() override {}
    void FixedTick() override {}
    void LateTick() override {}
};

struct Plain {
    int value = 0;
};

// The usual client: registers while enabled.
class Spinner : public platform::Component, public ITick {
public:
    int spins = 0;
    // Needs a manager to exist before a Spinner is enabled; the fixture creates one in SetUp.
    void OnEnable() override { ProcessingUpdate::Instance()->Add(this); }
    void OnDisable() override { ProcessingUpdate::Instance()->Remove(this); }
    void Tick() override { ++spins; }
};

class ProcessingUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        // Starts at a value other than 60, so that finding 60 later proves the manager set it on
        // creation.
        sim.engine().time.targetFrameRate = 30;
        manager = GameObject::Create("TickManager")->AddComponent<ProcessingUpdate>();
    }
    // The order is tick, fixed, late, the same as in Sizes, so the two can be read side by side.
    std::vector<int> Counts() const {
        return {manager->countTicks, manager->countTicksFixed, manager->countTicksLate};
    }
    std::vector<size_t> Sizes() const {
        return {manager->ticks.size(), manager->fixedTicks.size(), manager->lateTicks.size()};
    }

    platform::Simulation sim{50};  // one fixed step (0.02 s) per frame
    ProcessingUpdate* manager = nullptr;
};

TEST_F(ProcessingUpdateTest, CreationSetsTheFrameRateAndMakesTheSurvivingInstance) {
    EXPECT_EQ(sim.engine().time.targetFrameRate, 60);
    EXPECT_EQ(ProcessingUpdate::Instance(), manager);
    EXPECT_GE(manager->ticks.capacity(), 25u);

    // The second manager's object is already marked destroyed when AddComponent returns, and the
    // first stays the instance. The pointer is read before any frame is stepped.
    auto* duplicate = GameObject::Create("Another")->AddComponent<ProcessingUpdate>();
    EXPECT_TRUE(duplicate->gameObject().IsDestroyed());
    EXPECT_EQ(ProcessingUpdate::Instance(), manager);

    // Loading an empty scene would normally clear the old objects, so this shows that the manager
    // outlives a scene change.
    sim.engine().scenes.Register("Next", [](platform::Scene&) {});
    sim.engine().scenes.LoadScene("Next");
    sim.Step();
    ASSERT_TRUE(GameObject::Exists(&manager->gameObject()));
    EXPECT_EQ(ProcessingUpdate::Instance(), manager);

    GameObject::Destroy(&manager->gameObject());
    sim.Step();
    EXPECT_EQ(ProcessingUpdate::Instance(), nullptr);
}

TEST_F(ProcessingUpdateTest, AddingAnObjectWithNoTickInterfaceChangesNothing) {
    Plain plain;
    manager->Add(&plain);
    auto* component = GameObject::Create("C")->AddComponent<platform::Component>();
    manager->Add(component);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Sizes(), (std::vector<size_t>{0, 0, 0}));
}

TEST_F(ProcessingUpdateTest, AnObjectLandsInEveryListItImplementsAndLeavesThemAll) {
    AllThree all;
    TickAndLate both;
    manager->Add(&all);
    manager->Add(&both);
    // AllThree adds one to each list and TickAndLate adds one to tick and late, giving 2, 1, 2.
    // Removing AllThree takes one from each, leaving 1, 0, 1.
    EXPECT_EQ(Counts(), (std::vector<int>{2, 1, 2}));
    manager->Remove(&all);
    EXPECT_EQ(Counts(), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(Sizes(), (std::vector<size_t>{1, 0, 1}));
}

TEST_F(ProcessingUpdateTest, RemovingAnObjectNeverAddedLeavesEveryCounter) {
    Ticker a("a");
    AllThree added, stranger;
    manager->Add(&a);
    manager->Add(&added);
    // The stranger has the same type as a registered object but another address: removal goes by
    // identity, and a miss must not lower any counter.
    manager->Remove(&stranger);
    manager->Remove(static_cast<ITick*>(nullptr));
    Plain plain;
    manager->Remove(&plain);
    // Ticker counts once under tick and AllThree once under each, giving 2, 1, 1. Removing the
    // Ticker twice lowers the tick count only once.
    EXPECT_EQ(Counts(), (std::vector<int>{2, 1, 1}));
    manager->Remove(&a);
    manager->Remove(&a);  // a second time: nothing left to remove
    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 1}));
}

TEST_F(ProcessingUpdateTest, TicksRunInRegistrationOrderEveryFrame) {
    Ticker a("a"), b("b"), c("c");
    manager->Add(&a);
    manager->Add(&b);
    manager->Add(&c);
    sim.Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.tick", "b.tick", "c.tick", "a.tick", "b.tick",
                                                 "c.tick"}));
    journal.clear();
    manager->Remove(&b);
    sim.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.tick", "c.tick"}));
}

TEST_F(ProcessingUpdateTest, AnObjectWithTickAndLateTickGetsTickThenLateTickEachFrame) {
    TickAndLate both;
    Fixed fixed;
    manager->Add(&both);
    // Fixed is registered last yet comes first in each frame, since fixed steps run before Tick
    // whatever the order of registration.
    manager->Add(&fixed);
    sim.Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"fixed", "both.tick", "both.late", "fixed",
                                                 "both.tick", "both.late"}));
}

TEST_F(ProcessingUpdateTest, FixedTicksFollowTheFixedStepsNotTheFrames) {
    // This second simulation drives the same engine, so the manager is shared. Three frames of
    // 0.04 s hold 0.12 s, which is six fixed steps of 0.02 s.
    platform::Simulation slow(sim.engine(), 25);  // 0.04 s frames: two fixed steps each
    Fixed fixed;
    manager->Add(&fixed);
    slow.Step(3);
    EXPECT_EQ(journal.size(), 6u);
}

TEST_F(ProcessingUpdateTest, ARuntimeTypedComponentIsFoundThroughItsBase) {
    GameObject* object = GameObject::Create("Spinner");
    auto* spinner = object->AddComponent<Spinner>();
    ASSERT_EQ(manager->countTicks, 1);  // registered itself when enabled
    // The cast hides ITick from the static type, so the manager has to discover the interface at
    // run time for both Remove and Add.
    manager->Remove(static_cast<platform::Component*>(spinner));
    EXPECT_EQ(manager->countTicks, 0);
    manager->Add(static_cast<platform::Component*>(spinner));
    EXPECT_EQ(manager->countTicks, 1);
}

TEST_F(ProcessingUpdateTest, AComponentIsTickedOnlyWhileEnabled) {
    auto* spinner = GameObject::Create("Spinner")->AddComponent<Spinner>();
    sim.Step(3);
    EXPECT_EQ(spinner->spins, 3);
    // Disabling calls OnDisable, which removes the spinner, so three more frames leave spins at 3.
    // Enabling adds it again and one frame brings it to 4.
    spinner->SetEnabled(false);
    sim.Step(3);
    EXPECT_EQ(spinner->spins, 3);
    EXPECT_EQ(manager->countTicks, 0);
    spinner->SetEnabled(true);
    sim.Step();
    EXPECT_EQ(spinner->spins, 4);
}

}  // namespace
