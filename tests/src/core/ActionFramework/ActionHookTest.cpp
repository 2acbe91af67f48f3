/*
 * Checks that an ActionHook runs its configured actions in list order, once, as it is created.
 * Each Record appends its mark to the fixture's journal, so one string shows both the order and
 * the number of runs.
 */
#include "core/ActionFramework/ActionHook.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Korvane::ActionHook;
using platform::GameObject;

struct Record : ActionFramework::Action {
    std::string* journal;
    char mark;
    Record(std::string* j, char m) : journal(j), mark(m) {}
    void ExecuteAction() override { *journal += mark; }
};

class ActionHookTest : public ::testing::Test {
protected:
    // Configures the hook the way a scene file does: fields first, creation hook after.
    ActionHook* Build(std::vector<std::shared_ptr<ActionFramework::Action>> actions) {
        // The hook's creation step waits until this scope closes, which happens on return, so the
        // actions have already run when the caller gets the pointer.
        platform::Engine::ConstructionScope scope(sim.engine());
        auto* hook = GameObject::Create("Hook")->AddComponent<ActionHook>();
        hook->onCreateActions = std::move(actions);
        return hook;
    }
    platform::Simulation sim;
    std::string journal;
};

TEST_F(ActionHookTest, RunsTheConfiguredActionsInOrderOnceAtCreation) {
    // The null entry between 'a' and 'b' must be skipped without stopping the rest.
    ActionHook* hook =
        Build({std::make_shared<Record>(&journal, 'a'), nullptr,
               std::make_shared<Record>(&journal, 'b'), std::make_shared<Record>(&journal, 'c')});
    EXPECT_EQ(journal, "abc");
    // Disabling, enabling and stepping frames must not run the list again.
    hook->gameObject().SetActive(false);
    hook->gameObject().SetActive(true);
    sim.Step(3);
    EXPECT_EQ(journal, "abc");
}

TEST_F(ActionHookTest, AHookWithoutActionsDoesNothing) {
    Build({});
    sim.Step();
    EXPECT_EQ(journal, "");
}

}  // namespace
