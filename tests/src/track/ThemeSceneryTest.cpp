// The theme's sky and fog, and the reflection map kept current from a camera.
#include "core/GameComponents.h"
#include "core/GameEnums.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "track/RealtimeReflectionFromCamera.h"
#include "track/SkyboxConfiguration.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Korvane::ThemeType;

struct SkyCase {
    int theme;
    const char* sky;
    // The fog is given as a pointer to member, so the expected color is read from the component
    // under test and no color value is repeated here.
    platform::Color Korvane::SkyboxConfiguration::*fog;
};

class SkyboxConfigurationTest : public ::testing::TestWithParam<SkyCase> {
protected:
    // The theme and the render settings are static state that outlives a test. Both go back to
    // known values here, otherwise one case would leak into the next.
    void TearDown() override {
        Korvane::GameEnums::themeType = ThemeType::City;
        platform::RenderSettings::Reset();
    }
};

TEST_P(SkyboxConfigurationTest, TheSceneStartsWithTheSkyAndFogOfTheTheme) {
    platform::RegisterPlatformComponents();
    Korvane::RegisterGameComponents();
    platform::Simulation sim;
    sim.engine().MakeCurrent();
    // The theme has to be in place before the step below, after which the render settings are
    // expected to match it.
    Korvane::GameEnums::themeType = static_cast<ThemeType>(GetParam().theme);
    auto* sky = platform::GameObject::Create("Sky")->AddComponent<Korvane::SkyboxConfiguration>();
    sim.Step();
    const platform::RenderSettings& settings = platform::RenderSettings::Current();
    // The name is read through this pointer next, so a missing skybox must stop the test here.
    ASSERT_NE(settings.skybox, nullptr);
    EXPECT_EQ(settings.skybox->name, std::string("Materials/") + GetParam().sky);
    EXPECT_EQ(settings.fogColor, sky->*GetParam().fog);
}

using Sky = Korvane::SkyboxConfiguration;
// Numbers 0 to 3 each have a sky and fog of their own. 4 and 255 expect the same pair as 0, so a
// number outside those four falls back to the city look.
INSTANTIATE_TEST_SUITE_P(Themes, SkyboxConfigurationTest,
                         ::testing::Values(SkyCase{0, "CitySky", &Sky::cityThemeFogColor},
                                           SkyCase{1, "ForestSky", &Sky::forestThemeFogColor},
                                           SkyCase{2, "SnowSky", &Sky::snowThemeFogColor},
                                           SkyCase{3, "DesertSky", &Sky::desertThemeFogColor},
                                           SkyCase{4, "CitySky", &Sky::cityThemeFogColor},
                                           SkyCase{255, "CitySky", &Sky::cityThemeFogColor}));

TEST(RealtimeReflectionFromCameraTest, EveryFrameAsksForTheCubeFromTheCamerasPlace) {
    platform::RegisterPlatformComponents();
    Korvane::RegisterGameComponents();
    platform::Simulation sim;
    sim.engine().MakeCurrent();
    auto* probe = platform::GameObject::Create("Probe");
    probe->AddComponent<platform::Camera>();
    auto* reflection = probe->AddComponent<Korvane::RealtimeReflectionFromCamera>();
    platform::CubeRenderTarget& rt = reflection->rt;
    // A renderer may serve the request within the frame (counting it) or leave it pending.
    for (float z : {3.0f, 40.0f}) {
        // Moving the probe between the two passes shows that its place is read anew: a position
        // kept from the first pass would give z 3 instead of 40.
        probe->transform().localPosition = {1, 2, z};
        // The flag is cleared and the counter noted before the step, so a change in either one
        // proves a request made in this very frame.
        rt.pending = false;
        const uint64_t served = rt.updates;
        sim.Step();
        EXPECT_TRUE(rt.pending || rt.updates > served) << z;
        EXPECT_EQ(rt.origin, (platform::Vector3{1, 2, z}));
    }
}

}  // namespace
