/*
 * Registers scene files from an in-memory content library with an engine, loads them, and inspects
 * the resulting objects, field values, errors and log lines. The fixture supplies an index of
 * three names: one has a valid file, one a file with a wrong field and one no file at all. Some
 * tests overwrite an entry before they register. A scene is registered first, then loaded, and
 * read only after a simulation step. The last test uses the default library instead, so it depends
 * on sample files on disk.
 */
#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/SceneFiles.h"
#include "tests/platform/prefabs/MemoryContent.h"
#include "tests/platform/prefabs/TestComponents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;
using platform::test::MemoryContent;
using platform::test::TestLabel;
using platform::test::TestLinks;

class SceneFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.files["scenes/index.json"] =
            "// build order\n[\"Splash\", \"Start\", \"CarMultiplayer\"]";
        // A reference across roots: from the HUD to the canvas's title.
        content.files["scenes/Start.json"] = R"({
          "skyColor": "#87CEEB",
          "roots": [
            {"name": "Hud", "components": [{"type": "TestLinks", "label": "Canvas/Title"}]},
            {"name": "Canvas", "children": [
              {"name": "Title", "components": [{"type": "TestLabel", "text": "Lobby"}]}]}
          ],
          "spawnPoints": [[0, 0, 0], [4, 0, 0]]
        })";
        // The integer stands where a position needs three numbers, so this file fails while its
        // name stays in the index.
        content.files["scenes/Splash.json"] = R"({"roots": [{"name": "Logo", "position": 1}]})";
    }

    // Declared before the simulation, so it is constructed first and destroyed last and outlives
    // the engine.
    ScopedLogCapture log;
    Simulation sim;
    MemoryContent content;
};

TEST_F(SceneFilesTest, TheIndexSetsTheBuildOrderAndValidFilesBecomeScenes) {
    const SceneFiles::Report report = SceneFiles::RegisterAll(sim.engine(), content.library);
    SceneManager& scenes = sim.engine().scenes;
    // Build indices count from 0 over the index file, so the third name gets 2 although Splash is
    // broken and CarMultiplayer has no file.
    EXPECT_EQ(scenes.BuildIndexOf("CarMultiplayer"), 2);
    EXPECT_EQ(report.registered, (std::vector<std::string>{"Start"}));
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0],
              "data/scenes/Splash.json: Logo: \"position\": expected [x, y, z], got an integer");
    EXPECT_TRUE(scenes.IsRegistered("Start"));
    EXPECT_FALSE(scenes.IsRegistered("Splash"));          // broken: never starts
    EXPECT_FALSE(scenes.IsRegistered("CarMultiplayer"));  // no file: left to code
}

TEST_F(SceneFilesTest, ASceneFileBuildsItsRootsWithReferencesAcrossThem) {
    SceneFiles::RegisterAll(sim.engine(), content.library);
    sim.engine().scenes.LoadScene("Start");
    sim.Step();
    Scene& scene = sim.engine().scenes.ActiveScene();
    ASSERT_EQ(scene.rootCount(), 2u);
    auto* links = scene.Find("Hud")->GetComponent<TestLinks>();
    // Hud is the first root and its target lies under the second, so this pointer can be bound
    // only once both roots exist.
    EXPECT_EQ(links->label, scene.Find("Canvas/Title")->GetComponent<TestLabel>());
    EXPECT_EQ(links->labelTextOnCreate, "Lobby");
    auto file = SceneFiles::FileOf("Start", content.library);
    ASSERT_NE(file, nullptr);
    // The hex pair 87 is 135 of 255, about 0.53; a colour written without alpha comes out with
    // alpha 1.
    EXPECT_EQ(file->SceneValue<Color>("skyColor").Value(),
              Color(0x87 / 255.0f, 0xCE / 255.0f, 0xEB / 255.0f, 1));
    EXPECT_EQ(file->SceneValue<std::vector<Vector3>>("spawnPoints").Value()[1], Vector3(4, 0, 0));
}

TEST_F(SceneFilesTest, ABrokenSceneDoesNotStartAndTheCurrentOneStays) {
    SceneFiles::RegisterAll(sim.engine(), content.library);
    SceneManager& scenes = sim.engine().scenes;
    scenes.LoadScene("Start");
    sim.Step();
    scenes.LoadScene("Splash");
    sim.Step();
    EXPECT_EQ(scenes.ActiveSceneName(), "Start");
    EXPECT_NE(scenes.ActiveScene().Find("Canvas/Title"), nullptr);
    EXPECT_TRUE(log->Contains("scene \"Splash\" not registered: data/scenes/Splash.json: Logo:"));
    EXPECT_TRUE(log->Contains("scene \"Splash\" is not registered"));
}

TEST_F(SceneFilesTest, ABadIndexIsReported) {
    // An object instead of a list, a duplicate name, and a name that climbs out of the folder:
    // each must give one error and register nothing, though Start.json itself is valid.
    for (const char* index : {R"({"Start": 0})", R"(["Start", "Start"])", R"(["../Start"])"}) {
        content.files["scenes/index.json"] = index;
        const auto report = SceneFiles::RegisterAll(sim.engine(), content.library);
        EXPECT_EQ(report.errors.size(), 1u) << index;
        EXPECT_TRUE(report.registered.empty()) << index;
    }
}

TEST_F(SceneFilesTest, ATemplateIsNoSceneFile) {
    content.files["scenes/Start.json"] = R"({"name": "Start"})";
    const auto registered = SceneFiles::Register(sim.engine(), "Start", content.library);
    EXPECT_EQ(registered.Error(),
              "data/scenes/Start.json: a template, not a scene file (no \"roots\")");
}

// The sample files in data/ load from disk through the default library.
TEST_F(SceneFilesTest, TheSampleSceneInTheContentFolderBuilds) {
    ASSERT_TRUE(SceneFiles::Register(sim.engine(), "PrefabSample"));
    sim.engine().scenes.LoadScene("PrefabSample");
    sim.Step();
    Scene& scene = sim.engine().scenes.ActiveScene();
    GameObject* second = scene.Find("Stage/Rows/Row2");
    ASSERT_NE(second, nullptr);
    // Find reaches Row2 by its path even though the object is inactive.
    EXPECT_FALSE(second->activeSelf());
    EXPECT_NE(scene.Find("Stage/Rows/Row1/Label"), nullptr);
    auto file = SceneFiles::FileOf("PrefabSample");
    ASSERT_NE(file, nullptr);
    // Checks only that the list converts to vectors, so the sample's values may change freely.
    EXPECT_TRUE(file->SceneValue<std::vector<Vector3>>("spawnPoints"));
}

}  // namespace
