/*
 * Checks that an ActionHook runs its list at creation and not again afterwards. Each Record
 * appends its mark to the fixture's journal, so that string shows both the order and the number of
 * runs.
 */
#include "core/ActionFramework/ActionHook.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Korvane::ActionHook;
using platform::GameObject;

struct Record : ActionFramework::Action {
    std::string* journal = nullptr;
    char mark = '?';
    void ExecuteAction() override { *journal += mark; }
};

class ActionHookTest : public ::testing::Test {
protected:
    Record* Make(char mark) {
        auto* action = GameObject::Create(std::string("Action ") + mark)->AddComponent<Record>();
        action->journal = &journal;
        action->mark = mark;
        return action;
    }
    // Configures the hook the way a scene file does: fields first, creation hook after.
    ActionHook* Build(std::vector<ActionFramework::Action*> actions) {
        // The creation hook waits for this scope to end, which happens on return, so the journal
        // is already written when Build hands back the hook.
        platform::Engine::ConstructionScope scope(sim.engine());
        auto* hook = GameObject::Create("Hook")->AddComponent<ActionHook>();
        hook->onCreateActions = std::move(actions);
        return hook;
    }
    platform::Simulation sim;
    std::string journal;
};

TEST_F(ActionHookTest, RunsTheConfiguredActionsInOrderOnceAtCreation) {
    Record* a = Make('a');
    Record* b = Make('b');
    Record* c = Make('c');
    b->gameObject().SetActive(false);  // an action's object is its asset: active or not
    // The null entry is skipped and `a`, listed twice, runs twice: the marks read "abca".
    ActionHook* hook = Build({a, nullptr, b, c, a});
    EXPECT_EQ(journal, "abca");
    // Switching the object off and on must not count as a second creation.
    hook->gameObject().SetActive(false);
    hook->gameObject().SetActive(true);
    sim.Step(3);
    EXPECT_EQ(journal, "abca");
}

TEST_F(ActionHookTest, AHookWithoutActionsDoesNothing) {
    Build({});
    sim.Step();
    EXPECT_EQ(journal, "");
}

}  // namespace
