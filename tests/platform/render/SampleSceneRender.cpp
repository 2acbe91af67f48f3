/*
 * Draws a sample UI scene offscreen and judges the pixels: against a stored picture, by counting
 * pixels near a theme colour inside an object's rectangle, and by comparing frames from before and
 * after a click. The fixture makes the renderer, loads theme and scene, then steps the engine so
 * that a test starts with a frame to read back. Without a GL context the tests are skipped. Layout
 * rectangles and pixel lookups share a lower-left origin, so neither needs converting.
 */
#include "core/GameComponents.h"
#include "platform/device/Connectivity.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/prefabs/SceneFiles.h"
#include "platform/render/UiTheme.h"
#include "platform/widgets/UiDriver.h"
#include "platform/widgets/UiLayout.h"
#include "platform/widgets/UiSystem.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;
using platform::test::Picture;

/// Channel levels a pixel may differ from the golden picture by, and how many may differ more
/// (anti-aliased glyph edges move by a level or two between Mesa versions).
constexpr int TOLERANCE = 6;
// Of 720 x 1280 = 921600 pixels this allows 1843 (1843.2 cut to an int) to differ by more than
// TOLERANCE.
constexpr double MAX_DIFFERING_SHARE = 0.002;

/// The sample scene (data/scenes/UiSample.json) in a simulated engine, drawn offscreen.
class SampleSceneRender : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlatformComponents();
        Korvane::RegisterGameComponents();
        Connectivity::SetCurrent(&network);
        std::string why;
        renderer = platform::test::MakeOffscreenRenderer(sim.engine(), ui, why);
        // The skip leaves SetUp at once and the test body does not run, but TearDown still does,
        // so it has to cope with a null renderer.
        if (!renderer) GTEST_SKIP() << "no GL context: " << why;
        UiTheme::Current().Load(DataFolder::ContentRoot() / "ui" / "theme.json");
        auto registered = SceneFiles::Register(sim.engine(), "UiSample");
        ASSERT_TRUE(registered) << registered.Error();
        sim.engine().scenes.LoadScene("UiSample");
        sim.Step(3);
    }
    void TearDown() override {
        renderer.reset();
        // The global pointer refers to a member of this fixture, so it is cleared while that
        // member is still alive.
        Connectivity::SetCurrent(nullptr);
    }
    /// The screen rectangle of an object of the scene.
    Rect ScreenRect(const std::string& path) {
        // A fatal assertion may only return from a void function, so a missing object is recorded
        // as a failure and the caller goes on with a default rectangle.
        auto object = driver.Find(path);
        EXPECT_TRUE(object) << path;
        if (!object) return {};
        const auto placement = UiLayout::PlacementOf(*object.Value());
        return placement ? placement->ScreenBounds() : Rect{};
    }

    // Order matters: ui is built from sim's engine and driver from ui. Destruction runs in
    // reverse, so what depends on the engine goes before it.
    Simulation sim;
    UiSystem ui{sim.engine()};
    UiDriver driver{ui};
    Connectivity network{ServerEndpoint{}};
    std::unique_ptr<GlRenderer> renderer;
};

TEST_F(SampleSceneRender, TheHomeScreenMatchesItsGoldenPicture) {
    const Picture frame = platform::test::CaptureFrame(*renderer, "home");
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 1280);
    const auto golden = std::filesystem::path(KORVANE_RENDER_GOLDEN_DIR) / "UiSampleHome.png";
    // Setting the variable to anything, even to nothing, rewrites the picture, as does a missing
    // file. The run then fails on purpose, so a fresh picture never counts as a passed comparison.
    if (std::getenv("KORVANE_UPDATE_GOLDEN") || !std::filesystem::exists(golden)) {
        ASSERT_TRUE(renderer->Capture(golden));
        GTEST_FAIL() << "wrote " << golden << "; look at it, then commit it";
    }
    const Picture expected = Picture::Load(golden);
    // Sizes come first because Compare walks both pixel arrays with one index that is bounded by
    // the first array only.
    ASSERT_EQ(expected.width, frame.width);
    ASSERT_EQ(expected.height, frame.height);
    const auto difference = platform::test::Compare(frame, expected, TOLERANCE);
    EXPECT_LE(difference.differing, static_cast<int>(720 * 1280 * MAX_DIFFERING_SHARE))
        << "worst channel difference " << difference.worst
        << " (KORVANE_UPDATE_GOLDEN=1 rewrites the picture)";
}

TEST_F(SampleSceneRender, TheLabelsTextIsDrawnInTheThemesColours) {
    const Picture frame = platform::test::CaptureFrame(*renderer, "labels");
    const UiTheme& theme = UiTheme::Current();
    const Color text = theme.ColorOf("text"), gold = theme.ColorOf("gold");
    // A tolerance of 0.04 is about 10 of 255 levels, so strongly blended glyph edges drop out and
    // the counts are lower bounds for solid text.
    EXPECT_GT(frame.CountNear(ScreenRect("HomeScreen/Content/Title"), text, 0.04f), 200)
        << "the title in the text colour";
    EXPECT_GT(frame.CountNear(ScreenRect("HomeScreen/Content/Brand"), gold, 0.04f), 800)
        << "the brand in gold";
    EXPECT_GT(frame.CountNear(ScreenRect("HomeScreen/Content/Tagline"), gold, 0.06f), 100)
        << "the markup's gold run";
    EXPECT_GT(frame.CountNear(ScreenRect("HomeScreen/Content/Next/Label"), {1, 1, 1}, 0.04f), 200)
        << "the button's label";
}

TEST_F(SampleSceneRender, AClickOnSettingsShowsThePopupOverTheScreen) {
    const Rect settings = ScreenRect("HomeScreen/Content/Settings");
    const Picture before = platform::test::CaptureFrame(*renderer, "before");
    auto clicked = driver.Click("HomeScreen/Content/Settings");
    ASSERT_TRUE(clicked) << clicked.Error();
    sim.Step(30);
    const Picture after = platform::test::CaptureFrame(*renderer, "after");
    const int x = static_cast<int>(settings.center().x), y = static_cast<int>(settings.center().y);
    // The overlay darkens what lies below the popup's panel.
    const Color under = before.At(20, 20), over = after.At(20, 20);
    EXPECT_LT(over.r + over.g + over.b, under.r + under.g + under.b);
    // Comparing the descriptions instead of the colours makes a failure print readable channel
    // values.
    EXPECT_NE(platform::test::Describe(before.At(x, y)), platform::test::Describe(after.At(x, y)));
}

}  // namespace
