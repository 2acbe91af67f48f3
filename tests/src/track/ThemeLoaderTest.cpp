// The four theme generators built into data/: ThemeLoader creates them, and each builds a road
// with a continuous deck on the road layer, a clear centre lane and a finishing trigger.
#include "track/ThemeLoader.h"

#include "core/GameComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/PlatformComponents.h"
#include "track/BlockGenerator.h"
#include "track/BlockVariant.h"
#include "track/TrackLayers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Korvane::BlockGenerator;
using Korvane::ThemeLoader;
using Korvane::ThemeType;
using platform::Outcome;

// Writes the result when the load has finished; until then the caller still sees the value it put
// there.
platform::Task<void> Load(ThemeLoader* loader, ThemeType theme, Outcome<BlockGenerator*>* result) {
    *result = co_await loader->SetTheme(theme);
}

// Gives each test its own engine with one loader in it. The registrations run again for every
// test, so they have to tolerate being repeated.
class ThemeLoaderTest : public ::testing::Test {
protected:
    ThemeLoaderTest() {
        platform::RegisterPlatformComponents();
        Korvane::RegisterGameComponents();
        Korvane::TrackLayers::Register();
        sim.engine().MakeCurrent();
        auto* object =
            platform::GameObject::Create(sim.engine(), sim.engine().scenes.ActiveScene(), "Loader");
        loader = object->AddComponent<ThemeLoader>();
    }
    // The hook is static and may hold a lambda that refers to a finished test's locals, so it is
    // cleared before the next test can call it.
    ~ThemeLoaderTest() override { ThemeLoader::instantiateByKey = nullptr; }

    // Runs the load for three frames, which is enough when the instantiation completes at once. A
    // load that is still waiting comes back as the failure "not finished".
    Outcome<BlockGenerator*> SetTheme(ThemeType theme) {
        Outcome<BlockGenerator*> result = Outcome<BlockGenerator*>::Failure("not finished");
        loader->StartTask(Load(loader, theme, &result));
        sim.Step(3);
        return result;
    }

    platform::Simulation sim;
    ThemeLoader* loader = nullptr;
};

TEST_F(ThemeLoaderTest, EachThemeGivesAGeneratorOfItsOwnTemplate) {
    for (ThemeType theme :
         {ThemeType::City, ThemeType::Forest, ThemeType::Snow, ThemeType::Desert}) {
        // The enum value is the index into the name table, so the table has to keep the order of
        // the enumerators. City gives "City", and the object expected is "CityBlockGenerator".
        const std::string name(Korvane::EnumNames<ThemeType>::VALUES[static_cast<size_t>(theme)]);
        Outcome<BlockGenerator*> result = SetTheme(theme);
        ASSERT_TRUE(result) << name << ": " << result.Error();
        ASSERT_NE(result.Value(), nullptr) << name;
        EXPECT_EQ(result.Value()->gameObject().name, name + "BlockGenerator");
    }
}

// An unknown theme counts as a success that holds a null pointer, not as a failure, so a caller
// has to check both the outcome and its value.
TEST_F(ThemeLoaderTest, AThemeAbove3GivesNoGenerator) {
    Outcome<BlockGenerator*> result = SetTheme(static_cast<ThemeType>(4));
    ASSERT_TRUE(result) << result.Error();
    EXPECT_EQ(result.Value(), nullptr);
}

// The error has to contain the key, so that a wrong path can be found from the message.
TEST_F(ThemeLoaderTest, AKeyThatCannotBeInstantiatedFails) {
    loader->snowThemeBlockGenerator = "themes/Snow/Missing.json";
    Outcome<BlockGenerator*> result = SetTheme(ThemeType::Snow);
    ASSERT_FALSE(result);
    EXPECT_NE(result.Error().find("themes/Snow/Missing.json"), std::string::npos) << result.Error();
}

// This prefab exists and can be instantiated, but it is a single block without a BlockGenerator.
// The loader notices that after the object has been created, so it must also remove the object
// from the scene.
TEST_F(ThemeLoaderTest, ATemplateWithoutGeneratorFailsAndIsRemoved) {
    loader->cityThemeBlockGenerator = "themes/City/Blocks/CityAvenue1.json";
    Outcome<BlockGenerator*> result = SetTheme(ThemeType::City);
    ASSERT_FALSE(result);
    EXPECT_EQ(platform::GameObject::Find("CityAvenue1"), nullptr);
}

TEST_F(ThemeLoaderTest, TheLoaderWaitsForAnAsynchronousInstantiation) {
    // Kept outside the lambda so that the test decides when the instantiation finishes.
    platform::Completion<Outcome<platform::GameObject*>> pending;
    std::string asked;
    ThemeLoader::instantiateByKey = [&](const std::string& key) {
        asked = key;
        auto [future, completion] = platform::Future<Outcome<platform::GameObject*>>::Make();
        pending = std::move(completion);
        // A name from a structured binding is not moved implicitly on return, hence the explicit
        // move.
        return std::move(future);
    };
    Outcome<BlockGenerator*> result = SetTheme(ThemeType::Forest);
    EXPECT_EQ(asked, loader->forestThemeBlockGenerator);
    EXPECT_FALSE(result);  // still waiting
    // Finishes the wait with the real prefab for the key that was asked for; the following frames
    // let the waiting task resume.
    pending.Complete(platform::Instantiate(std::string_view(asked)));
    sim.Step(2);
    ASSERT_TRUE(result) << result.Error();
    EXPECT_EQ(result.Value()->gameObject().name, "ForestBlockGenerator");
}

// Takes the parameter through WithParamInterface because ThemeLoaderTest already derives from
// Test; TestWithParam would bring in a second Test base.
class ThemeRoadTest : public ThemeLoaderTest, public ::testing::WithParamInterface<ThemeType> {};

TEST_P(ThemeRoadTest, TheRoadHasADeckEverywhereAClearCentreAndOneFinishingTrigger) {
    Outcome<BlockGenerator*> result = SetTheme(GetParam());
    ASSERT_TRUE(result && result.Value()) << result.Error();
    BlockGenerator* generator = result.Value();
    // All blocks must stay, because the checks below index them from the first one and cast rays
    // along the whole road.
    generator->deletePreviousBlocks = false;
    auto* car =
        platform::GameObject::Create(sim.engine(), sim.engine().scenes.ActiveScene(), "Car");
    car->tag = "Player";
    generator->StartFiniteGeneration(77, 20);
    // The car jumps 10 units a frame, and the frame limit stops the loop if generation stalls.
    // Going to 24 blocks adds road beyond the finishing line.
    for (int frame = 0; frame < 600 && generator->totalBlocksGenerated < 24; ++frame) {
        car->transform().localPosition.z += 10;
        sim.Step();
    }
    ASSERT_EQ(generator->totalBlocksGenerated, 24);

    // Blocks are 100 units long and the first one lies behind the start at z = -100, so index 21
    // begins at 20 * 100 = 2000. The 24 blocks together reach to z = 2300, where the ray loop
    // ends.
    const platform::GameObject* finish = generator->generatedVBlocks[21];
    EXPECT_FLOAT_EQ(finish->transform().position().z, 2000);
    std::vector<platform::GameObject*> lines =
        platform::GameObject::FindGameObjectsWithTag("FinishingLine");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_NE(lines[0]->GetComponent<platform::BoxCollider>(), nullptr);
    EXPECT_TRUE(lines[0]->GetComponent<platform::BoxCollider>()->isTrigger);
    EXPECT_FLOAT_EQ(lines[0]->transform().position().z, 2000);

    for (platform::GameObject* block : generator->generatedVBlocks) {
        auto* variant = block->GetComponent<Korvane::BlockVariant>();
        ASSERT_NE(variant, nullptr) << block->name;
        ASSERT_NE(variant->RoadBlockingCollider(), nullptr) << block->name;
    }

    // Wheel rays and the respawn cast find the deck all along the road, at road height.
    const uint32_t road = Korvane::TrackLayers::RoadMask();
    // 100 is not a multiple of 7, so the samples fall at different places in successive blocks
    // instead of testing the same spots each time.
    for (float z = -95; z < 2300; z += 7) {
        for (float x : {-5.5f, -2.0f, 0.0f, 2.0f, 5.5f}) {
            // The ray runs from y = 10 down to y = -10 and sees just the road layers, so scenery
            // above the deck cannot hide a gap or stand in for it.
            auto deck = platform::Physics::Raycast(sim.engine(), {x, 10, z}, {0, -1, 0}, 20, road);
            ASSERT_TRUE(deck) << "no deck at x " << x << ", z " << z;
            EXPECT_NEAR(deck->point.y, 0, 0.05) << "x " << x << ", z " << z;
        }
        // Obstacles keep to the road's edges: the centre lane is clear for a driver.
        for (float x : {-2.0f, 0.0f, 2.0f}) {
            // Without a mask the ray reports whatever lies on top, so an obstacle over the centre
            // lane would be hit before the deck and fail the layer check.
            auto hit = platform::Physics::Raycast(sim.engine(), {x, 10, z}, {0, -1, 0}, 20);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->gameObject->layer, Korvane::TrackLayers::ROAD)
                << hit->gameObject->name << " at x " << x << ", z " << z;
        }
        auto box = platform::Physics::BoxCast(sim.engine(), {0, 10, z}, {1, 1, 2}, {0, -1, 0},
                                              platform::Quaternion::Identity(), 12);
        ASSERT_TRUE(box) << "z " << z;
        // Compares masks instead of one layer number, so a hit on any layer that belongs to the
        // road mask is accepted.
        EXPECT_NE(road & platform::Layers::MaskOf(box->gameObject->layer), 0u) << "z " << z;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Themes, ThemeRoadTest,
    ::testing::Values(ThemeType::City, ThemeType::Forest, ThemeType::Snow, ThemeType::Desert),
    [](const auto& info) {
        // Names each instance after its theme, so a failure shows which road is broken.
        return std::string(Korvane::EnumNames<ThemeType>::VALUES[static_cast<size_t>(info.param)]);
    });

}  // namespace
