/*
 * Checks that the set of physics bodies follows the life of the game objects: the world appears
 * and vanishes with colliders, a scene load replaces the road under a kept box, and template JSON
 * turns into bodies. After a destroy or a scene load the tests advance the simulation first and
 * only then read body counts, positions or ray hits.
 */
#include "PhysicsFixture.h"

#include "platform/engine/SceneManager.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/PrefabLibrary.h"

#include <map>
#include <optional>
#include <string>

namespace {

using namespace platform;

class PhysicsSceneTest : public physics_test::PhysicsFixture {
protected:
    /// Registers a scene whose road top lies at `roadTop`.
    void RoadScene(const std::string& name, float roadTop) {
        // The centre lies 0.5 below `roadTop` because the collider is 1 high: a top at -5 needs a
        // centre at -5.5.
        sim.engine().scenes.Register(name, [this, roadTop](Scene& scene) {
            auto* road = GameObject::Create(sim.engine(), scene, "Road");
            road->transform().localPosition = {0, roadTop - 0.5f, 0};
            road->AddComponent<BoxCollider>()->size = {10, 1, 100};
        });
    }
};

TEST_F(PhysicsSceneTest, TheWorldComesWithTheFirstColliderAndGoesWithTheLast) {
    EXPECT_EQ(Physics::BodyCount(sim.engine()), 0u);
    BoxCollider* road = RoadBlock(0);
    Rigidbody* box = DynamicBox("Box", {0, 5, 0});
    // Counted before any step, so bodies exist as soon as their components are added. The box's
    // collider and Rigidbody count as one body.
    EXPECT_EQ(Physics::BodyCount(sim.engine()), 2u);
    GameObject::Destroy(&road->gameObject());
    GameObject::Destroy(&box->gameObject());
    sim.Step();
    EXPECT_EQ(Physics::BodyCount(sim.engine()), 0u);
    // With no colliders left, a ray has to come back as a plain miss.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    // And a new one when physics is needed again.
    RoadBlock(0);
    sim.Step();
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
}

TEST_F(PhysicsSceneTest, ASceneLoadDropsTheOldSceneAndKeptObjectsLandInTheNewOne) {
    RoadScene("High", 0);
    RoadScene("Low", -5);
    sim.engine().scenes.LoadScene("High");
    sim.Step();
    // Created after the step that completes the load, so the box starts out in "High" and really
    // has to survive a scene change.
    Rigidbody* kept = DynamicBox("Kept", {0, 2, 0});
    DontDestroyOnLoad(kept->gameObject());
    sim.Simulate(2);
    ASSERT_NEAR(kept->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(Physics::BodyCount(sim.engine()), 2u);

    sim.engine().scenes.LoadScene("Low");
    sim.Step();
    EXPECT_EQ(Physics::BodyCount(sim.engine()), 2u);  // the kept box and the new road
    sim.Simulate(2);
    EXPECT_NEAR(kept->transform().position().y, -4.5f, 0.02f);
    // The box's top is at -4 and the road's at -5, so hitting the box first shows that its body is
    // in the new world.
    const auto hit = Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Layers::ALL);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &kept->gameObject());
}

TEST_F(PhysicsSceneTest, TemplateFieldsBuildTheBodiesTheyDescribe) {
    const std::map<std::string, std::string> files = {{"prefabs/Block.json", R"({
        "name": "Block",
        "children": [
            {"name": "Deck", "layer": 8, "components": [
                {"type": "BoxCollider", "size": [10, 1, 100], "center": [0, -0.5, 50]}]},
            {"name": "PassThrough", "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [10, 6, 100],
                 "center": [0, 3, 50]}]},
            {"name": "Crate", "components": [
                {"type": "BoxCollider"},
                {"type": "Rigidbody", "mass": 3, "useGravity": false, "isKinematic": true,
                 "freezePositionX": true, "centerOfMass": [0, 0.1, 0]}]}
        ]})"}};
    // Captures `files` by reference, so the map is declared first and outlives the library.
    PrefabLibrary library([&](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    const auto prefab = library.Load("prefabs/Block.json");
    ASSERT_TRUE(prefab) << prefab.Error();
    GameObject* block = Instantiate(*prefab.Value());
    ASSERT_NE(block, nullptr);
    // Moves the deck's local z range of 0 to 100 to 200 to 300, which the ray at z = 230 then
    // meets.
    block->transform().localPosition = {0, 0, 200};
    sim.Step();
    // The ray starts inside the PassThrough trigger, which spans y 0 to 6, and still has to report
    // the deck below it.
    const auto hit = Physics::Raycast({2, 5, 230}, {0, -1, 0}, 10, Layers::ALL);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name, "Deck");
    EXPECT_NEAR(hit->point.y, 0, 1e-3);
    const auto* crate = block->transform().Find("Crate")->gameObject().GetComponent<Rigidbody>();
    EXPECT_EQ(crate->mass, 3);
    EXPECT_TRUE(crate->isKinematic);
    EXPECT_TRUE(crate->freezePositionX);
    EXPECT_EQ(crate->centerOfMass, (Vector3{0, 0.1f, 0}));
}

}  // namespace
