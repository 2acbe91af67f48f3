// Every file under data/ loads with every component type of the program (platform and game).
#include "core/GameComponents.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/ContentCheck.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/SceneFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace platform;

// Puts each message on a line of its own, so a failed check prints all of them readably.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// Each test calls this itself, because a test can also be run alone or in another order.
void RegisterAll() {
    RegisterPlatformComponents();
    Korvane::RegisterGameComponents();
}

TEST(ContentFilesTest, EveryTemplateAndSceneFileUnderDataLoads) {
    RegisterAll();
    PrefabLibrary library(DataFolder::ContentRoot());
    const ContentCheck::Result result = ContentCheck::Run(DataFolder::ContentRoot(), library);
    // A run that finds no files would have no errors either, hence the lookup of two known files
    // afterwards.
    EXPECT_TRUE(result.errors.empty()) << Joined(result.errors);
    // The check found the files it is meant to check.
    for (const char* file : {"prefabs/SampleRow.json", "scenes/PrefabSample.json"})
        EXPECT_NE(std::find(result.checked.begin(), result.checked.end(), file),
                  result.checked.end())
            << file;
}

TEST(ContentFilesTest, TheBuildOrderAndEveryListedSceneFileRegister) {
    RegisterAll();
    Simulation sim;
    PrefabLibrary library(DataFolder::ContentRoot());
    const SceneFiles::Report report = SceneFiles::RegisterAll(sim.engine(), library);
    EXPECT_TRUE(report.Ok()) << Joined(report.errors);
    // Splash has to keep index 0, the first place in the build order; a scene registered ahead of
    // it would push it back.
    EXPECT_EQ(sim.engine().scenes.BuildIndexOf("Splash"), 0);
}

}  // namespace
