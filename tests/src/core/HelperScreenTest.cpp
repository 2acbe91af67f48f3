/*
 * Checks the Helper functions for pictures, screenshot files, curves, screen placement, mesh
 * fitting and debug labels. Most tests walk a table of cases whose expected numbers follow from
 * simple sizes. The screenshot tests change the process's time zone and data folder, and the label
 * test changes a static style, so each puts back what it changed. The placement tests share one
 * fixture with a fixed screen, canvas and camera, from which their pixel and unit values are
 * derived.
 */
#include "core/Helper.h"

#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Korvane::Helper;
using platform::Color;
using platform::GameObject;
using platform::Picture;
using platform::Vector2;
using platform::Vector3;

// Colours and textures.

TEST(HelperTextureTest, MakeTexFillsEveryPixelAndASpriteCoversTheWholeTexture) {
    struct Case {
        int width, height;
        Color color;
    };
    for (const Case& c : {Case{1, 1, Color::Red()}, Case{7, 3, Color{0.2f, 0.4f, 0.6f, 0.5f}},
                          Case{64, 32, Color::Clear()}}) {
        const Picture texture = Helper::MakeTex(c.width, c.height, c.color);
        ASSERT_EQ(texture.width(), c.width);
        ASSERT_EQ(texture.height(), c.height);
        // Pixels are compared as packed words, so the expected colour goes through the same
        // rounding as the texture's.
        for (std::uint32_t word : texture.argb())
            ASSERT_EQ(word, Picture::ToArgb(c.color)) << c.width;
        const auto shared = std::make_shared<const Picture>(texture);
        const platform::Sprite sprite = Helper::CreateSpriteOutOfTexture(shared);
        // The sprite holds the very picture it was given, not a copy.
        EXPECT_EQ(sprite.texture(), shared);
        EXPECT_EQ(sprite.rect(), (platform::Rect{0, 0, static_cast<float>(c.width),
                                                 static_cast<float>(c.height)}));
        EXPECT_EQ(sprite.pivot(), (Vector2{0, 0}));
        EXPECT_FLOAT_EQ(sprite.pixelsPerUnit(), 100);
    }
    // A zero width gives an empty picture, and a null texture gives a sprite with an empty
    // rectangle; neither is treated as a crash.
    EXPECT_TRUE(Helper::MakeTex(0, 4, Color::White()).empty());
    EXPECT_EQ(Helper::CreateSpriteOutOfTexture(nullptr).rect(), platform::Rect{});
}

TEST(HelperTextureTest, CaptureScreenShotHeadlessGivesAnEmptyPictureAndSaysWhy) {
    platform::Simulation sim;
    {
        platform::ScopedLogCapture log;
        EXPECT_TRUE(Helper::CaptureScreenShot().empty());
        EXPECT_TRUE(log->Contains("no renderer"));
    }
    // A renderer now exists but produces no pixels, so the result is still empty while the logged
    // reason differs from the one above.
    platform::NullRenderer renderer(sim.engine());
    sim.Step();
    platform::ScopedLogCapture log;
    EXPECT_TRUE(Helper::CaptureScreenShot().empty());
    EXPECT_TRUE(log->Contains("draws no pixels"));
}

// Saving into a data folder of its own, on a clock read in UTC.
class HelperSaveScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The value is copied because the setenv call below may invalidate the pointer getenv
        // returned.
        if (tz) savedTz = tz;
        setenv("TZ", "UTC", 1);
        // Makes the C library read the changed TZ; the expected file names depend on local time
        // being UTC.
        tzset();
        platform::DataFolder::SetPath(folder);
    }
    void TearDown() override {
        platform::DataFolder::SetPath(savedFolder);
        // If TZ was not set at the start it is removed again, since an empty TZ is not the same as
        // none.
        if (savedTz.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", savedTz.c_str(), 1);
        }
        tzset();
        std::filesystem::remove_all(folder);
    }
    static std::chrono::system_clock::time_point When() {
        using namespace std::chrono;
        // Day, month, hour, minute and second all differ, so swapped fields would show in the
        // name: 2 January 2027, 03:04:05 becomes 02-01-2027_03-04-05.
        return sys_days{year{2027} / 1 / 2} + hours{3} + minutes{4} + seconds{5};
    }
    // Read during construction, before SetUp points the data folder elsewhere.
    const std::filesystem::path savedFolder = platform::DataFolder::Path();
    // The process id keeps test runs going on at the same time apart. SetUp only sets this path
    // and does not create the folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvane-shots-" + std::to_string(::getpid()));
    std::string savedTz;
    const Picture picture = Helper::MakeTex(8, 4, Color::Green());
};

TEST_F(HelperSaveScreenshotTest, WritesOneFileOfTheDataFolderNamedByTheLocalTime) {
    struct Case {
        const char* postFix;
        const char* extension;
        const char* name;
    };
    // Slashes, backslashes, colons and spaces become underscores, and so does the first of two
    // dots in a row: "../" turns into "_._". The extension is treated the same way, and an empty
    // postfix still leaves its separating underscore.
    const std::vector<Case> cases{
        {"winner", ".png", "02-01-2027_03-04-05_winner.png"},
        {"Share_1-b", ".PNG", "02-01-2027_03-04-05_Share_1-b.PNG"},
        {"", ".png", "02-01-2027_03-04-05_.png"},
        {"../../outside", ".png", "02-01-2027_03-04-05__.__._outside.png"},
        {"a/b\\c:d e", "/.png", "02-01-2027_03-04-05_a_b_c_d_e_.png"},
        {"x", "/../../y.png", "02-01-2027_03-04-05_x__.__._y.png"},
    };
    for (const Case& c : cases) {
        const auto saved = Helper::Save_Screenshot(picture, c.postFix, c.extension, When());
        ASSERT_TRUE(saved.has_value()) << c.postFix;
        EXPECT_EQ(saved->filename().string(), c.name);
        EXPECT_EQ(saved->parent_path(), folder) << "nothing escapes the data folder";
        EXPECT_EQ(saved->filename().string().find(".."), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_regular_file(*saved)) << c.name;
    }
    // The walk is recursive and counts folders too, so a stray subfolder or an overwritten file
    // would make the count differ from the number of cases.
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        EXPECT_EQ(entry.path().parent_path(), folder);
        ++files;
    }
    EXPECT_EQ(files, cases.size());
}

TEST_F(HelperSaveScreenshotTest, AnEmptyPictureWritesNothing) {
    platform::ScopedLogCapture log;
    EXPECT_FALSE(Helper::Save_Screenshot(Picture(), "none", ".png").has_value());
    EXPECT_TRUE(log->Contains("empty picture"));
    // The folder may be missing altogether, as nothing has had to create it.
    EXPECT_TRUE(!std::filesystem::exists(folder) || std::filesystem::is_empty(folder));
}

// Mapping and curves.

struct Square {
    float Evaluate(float t) const { return t * t; }
};
struct Steps {
    double Evaluate(float t) const { return t < 0.5f ? -1.0 : 2.0; }
};

TEST(HelperCurveTest, MapEvaluateReadsTheCurveAtTheClampedPlaceOfTheValue) {
    struct Case {
        float v, start, end, square, steps;
    };
    // The place is (v - start) / (end - start), held within 0 to 1. For 7.5 from 10 to 0 it is
    // -2.5 / -10 = 0.25, so Square gives 0.0625 and Steps -1. A range of no length, 2 to 2, reads
    // the curve at 0.
    const std::vector<Case> cases{
        {5, 0, 10, 0.25f, 2},       {-3, 0, 10, 0, -1}, {15, 0, 10, 1, 2},
        {7.5f, 10, 0, 0.0625f, -1}, {2, 2, 2, 0, -1},   {-1, -2, 2, 0.0625f, -1},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Helper::MapEvaluate(Square{}, c.v, c.start, c.end), c.square) << c.v;
        EXPECT_FLOAT_EQ(Helper::MapEvaluate(Steps{}, c.v, c.start, c.end), c.steps) << c.v;
    }
}

// Screen placement: a 400x800 screen, a canvas laid out for 720x1280 (by width: 0.5556 pixels
// a unit, 720x1440 units), an orthographic camera 20 metres high (40 pixels a metre).
class HelperScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera->orthographic = true;
        // This is half the height of the view, hence the 20 metres.
        camera->orthographicSize = 10;
    }
    platform::Simulation sim;
    platform::UiSystem ui{sim.engine(), {400, 800, true}};
    platform::Camera* camera = GameObject::Create("Camera")->AddComponent<platform::Camera>();
    platform::Canvas* canvas = GameObject::Create("Canvas")->AddComponent<platform::Canvas>();
    // The factor is 1.8, which also turns the 800 pixels of height into 1440 units.
    static constexpr float UNITS_PER_PIXEL = 720.0f / 400.0f;
};

TEST_F(HelperScreenTest, WorldPointsLandOnTheCanvasAndRectanglesByTheirAnchors) {
    // From the lower left, x is 200 + 2 * 40 and y is 400 - 3 * 40. Depth does not matter to an
    // orthographic camera. In canvas units 280 * 1.8 is 504.
    const Vector3 world{2, -3, 5};  // 280, 280 pixels
    const Vector2 onCanvas = Helper::WorldToScreenWithScale(*camera, *canvas, world);
    EXPECT_NEAR(onCanvas.x, 280 * UNITS_PER_PIXEL, 1e-2f);
    EXPECT_NEAR(onCanvas.y, 280 * UNITS_PER_PIXEL, 1e-2f);
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, expected;
    };
    // The expected position is 504 less the anchor's own place on the 720x1440 canvas: 360 and 720
    // for the centre. Where the anchors span the width, the pivot picks the place between them:
    // 0.25 * 720 = 180.
    const std::vector<Case> cases{
        {{0, 0}, {0, 0}, {0.5f, 0.5f}, {504, 504}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {504 - 360, 504 - 720}},
        {{1, 1}, {1, 1}, {0, 0}, {504 - 720, 504 - 1440}},
        {{0, 0}, {1, 0}, {0.25f, 0.5f}, {504 - 180, 504}},
    };
    for (const Case& c : cases) {
        GameObject* object = GameObject::Create("Marker", &canvas->transform());
        auto* rect = object->AddComponent<platform::RectTransform>();
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        const Vector2 placed = Helper::PlaceRectAtWorldPosition(*rect, *camera, *canvas, world);
        EXPECT_NEAR(placed.x, c.expected.x, 1e-2f) << c.anchorMin.x << "," << c.anchorMax.x;
        EXPECT_NEAR(placed.y, c.expected.y, 1e-2f) << c.anchorMin.y << "," << c.anchorMax.y;
        EXPECT_EQ(rect->anchoredPosition, placed);
        // Laid out, the rectangle's pivot sits on the point the camera sees.
        ui.Refresh();
        // The origin of the rectangle's own space is its pivot, so it must land on 280, 280
        // whichever anchors were used.
        const auto at = rect->placement().toScreen.Apply({0, 0});
        EXPECT_NEAR(at.x, 280, 0.05f);
        EXPECT_NEAR(at.y, 280, 0.05f);
    }
}

TEST_F(HelperScreenTest, WidthAndHeightFitAMeshToTheOrthographicView) {
    camera->orthographicSize = 5;  // 10 metres high, 5 wide on 400x800
    GameObject* board = GameObject::Create("Board");
    board->AddComponent<platform::MeshRenderer>()->size = {2, 4, 1};
    // The odd starting scale shows that the fitted axis is replaced, not multiplied, and that the
    // others stay.
    board->transform().localScale = {9, 9, 9};
    // The view is 5 metres wide and the mesh 2, so the scale is 5 / 2 = 2.5. For half the height
    // below it is 0.5 * 10 / 4 = 1.25.
    EXPECT_TRUE(Helper::Width(board->transform(), 1));
    EXPECT_FLOAT_EQ(board->transform().localScale.x, 2.5f);
    EXPECT_TRUE(Helper::Height(board->transform(), 0.5f));
    EXPECT_FLOAT_EQ(board->transform().localScale.y, 1.25f);
    EXPECT_FLOAT_EQ(board->transform().localScale.z, 9) << "only the named axis";
    // The fitted board spans the view.
    EXPECT_NEAR(Helper::GetRenderBounds(*board).size().x, 5, 1e-4f);

    platform::ScopedLogCapture log;
    GameObject* bare = GameObject::Create("Bare");
    // With no mesh to measure, the call returns false and leaves the scale alone; the same holds
    // for a camera that is not orthographic.
    EXPECT_FALSE(Helper::Width(bare->transform(), 1));
    EXPECT_EQ(bare->transform().localScale, Vector3::One());
    camera->orthographic = false;
    EXPECT_FALSE(Helper::Height(board->transform(), 1));
    EXPECT_FLOAT_EQ(board->transform().localScale.y, 1.25f);
    EXPECT_TRUE(log->Contains("no orthographic main camera"));
    EXPECT_TRUE(log->Contains("no mesh"));
}

TEST_F(HelperScreenTest, RenderBoundsJoinTheActiveRenderersUnderTheObject) {
    GameObject* root = GameObject::Create("Root");
    root->transform().localPosition = {1, 2, 3};
    // With no renderer the bounds shrink to the object's position with zero size.
    EXPECT_EQ(Helper::GetRenderBounds(*root).min, (Vector3{1, 2, 3})) << "none: a point";
    EXPECT_EQ(Helper::GetRenderBounds(*root).size(), Vector3::Zero());
    root->AddComponent<platform::MeshRenderer>();
    GameObject* child = GameObject::Create("Child", &root->transform());
    child->transform().localPosition = {5, 0, 0};
    child->AddComponent<platform::MeshRenderer>()->size = {2, 2, 2};
    GameObject* hidden = GameObject::Create("Hidden", &root->transform());
    // Were the inactive child counted, it would pull the minimum x down to about -49.
    hidden->transform().localPosition = {-50, 0, 0};
    hidden->AddComponent<platform::MeshRenderer>();
    hidden->SetActive(false);
    const platform::Bounds bounds = Helper::GetRenderBounds(*root);
    // The root's unit mesh starts at x = 1 - 0.5. The child sits at (6, 2, 3) with half-size 1 and
    // spans (5, 1, 2) to (7, 3, 4), which gives the other limits.
    EXPECT_EQ(bounds.min, (Vector3{0.5f, 1, 2}));
    EXPECT_EQ(bounds.max, (Vector3{7, 3, 4}));
}

TEST_F(HelperScreenTest, DebugTextDrawsAWhiteLabelWhenTheColourIsClearInTheStylesSize) {
    struct Case {
        Color color;
        int size;
        Color shown;
        int fontSize;
    };
    // The style is static and shared, so it is put back to its default after the loop.
    Helper::debugTextStyle.fontSize = 18;
    // A clear colour becomes white and size 0 takes the style's 18. A half-transparent red and a
    // size of 30 are kept as given.
    for (const Case& c : {Case{Color::Clear(), 0, Color::White(), 18},
                          Case{Color{1, 0, 0, 0.5f}, 30, Color{1, 0, 0, 0.5f}, 30}}) {
        platform::WorldLabel* label = Helper::DebugText("speed", {2, -3, 5}, c.color, c.size);
        ASSERT_NE(label, nullptr);
        const auto* text = label->gameObject().GetComponent<platform::Text>();
        EXPECT_EQ(text->text, "speed");
        EXPECT_EQ(text->color, c.shown);
        EXPECT_EQ(text->fontSize, c.fontSize);
        // 280 pixels on a one-unit-a-pixel overlay, from the lower left.
        EXPECT_NEAR(label->gameObject().GetComponent<platform::RectTransform>()->anchoredPosition.x,
                    280, 1e-2f);
    }
    Helper::debugTextStyle = {};
    // With the camera disabled there is no view to place the label in, and the caller gets null.
    camera->SetEnabled(false);
    EXPECT_EQ(Helper::DebugText("none", {}, Color::White()), nullptr);
}

}  // namespace
