// The road's fingerprint: the same seed builds the same first blocks and obstacle places and so
// the same text, another seed another text, and a road not yet built has none.
#include "core/GameComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/PlatformComponents.h"
#include "race/RoadHash.h"
#include "track/BlockGenerator.h"
#include "track/ThemeLoader.h"
#include "track/TrackLayers.h"

#include <gtest/gtest.h>

#include <string>

namespace Korvane::Tests {
namespace {

platform::Task<void> LoadCity(ThemeLoader* loader, BlockGenerator** out) {
    auto made = co_await loader->SetTheme(ThemeType::City);
    if (made) *out = made.Value();
}

class RoadHashTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegisterPlatformComponents();
        RegisterGameComponents();
        TrackLayers::Register();
        sim.engine().MakeCurrent();
    }

    /// The fingerprint of a fresh City road of `seed` once `frames` frames have placed blocks.
    std::string RoadOf(int seed, int frames = 10) {
        auto* holder = platform::GameObject::Create("Loader");
        auto* loader = holder->AddComponent<ThemeLoader>();
        BlockGenerator* generator = nullptr;
        loader->StartTask(LoadCity(loader, &generator));
        sim.Step(3);
        EXPECT_NE(generator, nullptr);
        if (!generator) return "no road";
        generator->StartFiniteGeneration(seed, 20);
        sim.Step(frames);
        const std::string hash = RoadHash::Of(*generator);
        for (platform::GameObject* block : generator->generatedVBlocks)
            platform::GameObject::Destroy(block);
        platform::GameObject::Destroy(&generator->gameObject());
        platform::GameObject::Destroy(holder);
        sim.Step();
        return hash;
    }

    platform::Simulation sim{50};
};

TEST_F(RoadHashTest, TheSameSeedGivesTheSameFingerprintAndAnotherSeedAnother) {
    const std::string first = RoadOf(42);
    ASSERT_EQ(first.size(), 16u) << first;
    EXPECT_EQ(RoadOf(42), first);
    EXPECT_NE(RoadOf(43), first);
    EXPECT_NE(RoadOf(999), first);
}

TEST_F(RoadHashTest, ARoadWhoseFirstBlocksDoNotStandYetHasNoFingerprint) {
    EXPECT_EQ(RoadOf(42, 1), "");
}

}  // namespace
}  // namespace Korvane::Tests
