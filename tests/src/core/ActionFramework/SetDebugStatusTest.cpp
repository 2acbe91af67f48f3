/*
 * Checks that SetDebugStatus turns normal log lines off and on, both when executed directly and
 * when run by an ActionHook. The log capture shows which lines got through.
 */
#include "core/ActionFramework/SetDebugStatus.h"

#include "core/ActionFramework/ActionHook.h"
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Korvane::SetDebugStatus;

class SetDebugStatusTest : public ::testing::Test {
protected:
    // The switch is static and outlives the test, so it is put back on or later tests would lose
    // their Info lines.
    void TearDown() override { platform::Log::SetNormalEnabled(true); }
    platform::ScopedLogCapture log;
};

TEST_F(SetDebugStatusTest, SwitchesNormalLinesOffAndBackOnButNeverErrors) {
    SetDebugStatus off;
    off.editorDebugStatus = true;  // only the device switch decides
    off.otherDeviceDebugStatus = false;
    off.ExecuteAction();
    platform::Log::Info("hidden line");
    platform::Log::Error("error line");
    EXPECT_FALSE(log->Contains("hidden line"));
    EXPECT_TRUE(log->Contains("error line"));

    SetDebugStatus on;
    // Both flags are now the reverse of the first case, so following the wrong one would fail in
    // either half.
    on.editorDebugStatus = false;
    on.otherDeviceDebugStatus = true;
    on.ExecuteAction();
    platform::Log::Info("shown line");
    EXPECT_TRUE(log->Contains("shown line"));
}

TEST_F(SetDebugStatusTest, RunsFromAnActionHookWhenTheSceneCreatesIt) {
    platform::Simulation sim;
    auto action = std::make_shared<SetDebugStatus>();
    action->otherDeviceDebugStatus = false;
    {
        platform::Engine::ConstructionScope scope(sim.engine());
        platform::GameObject::Create("Debug")
            ->AddComponent<Korvane::ActionHook>()
            ->onCreateActions = {action};
        // The action has been assigned but not run yet: it runs when the scope closes, hence the
        // opposite expectation just after it.
        EXPECT_TRUE(platform::Log::NormalEnabled());
    }
    EXPECT_FALSE(platform::Log::NormalEnabled());
}

}  // namespace
