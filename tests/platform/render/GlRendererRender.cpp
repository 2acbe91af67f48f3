/*
 * Builds small UIs and scenes, draws them into an offscreen GL frame and compares single pixels,
 * or counts of pixels near a colour, with values worked out from the layout. A test sets up its
 * objects and calls the fixture's frame helper, which steps the simulation and reads the picture
 * back; a later edit shows only after another such call. Pixel y grows upwards as in the layout,
 * so a widget's centre and size give its pixels directly. The theme and the render settings are
 * shared by the whole process, so set-up puts both into a known state first.
 */
#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CubeRenderTarget.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/UiTheme.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "tests/platform/render/RenderTestSupport.h"
#include "tests/platform/widgets/UiFixture.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace platform;
using platform::test::CaptureFrame;
using platform::test::Describe;
using platform::test::Near;
using platform::test::Picture;

/// A UI and a scene drawn offscreen at 720x1280 with a theme of known looks.
class GlRendererRender : public platform::test::UiFixture {
protected:
    void SetUp() override {
        std::string why;
        renderer = platform::test::MakeOffscreenRenderer(sim.engine(), ui, why);
        // The skip returns from SetUp at once; gtest then leaves out the test body but still runs
        // TearDown.
        if (!renderer) GTEST_SKIP() << "no GL context: " << why;
        std::string error;
        ASSERT_TRUE(UiTheme::Current().Parse(THEME, error)) << error;
        // A skybox pointer, fog or light set by an earlier test would otherwise show in this
        // test's frames.
        RenderSettings::Reset();
    }
    void TearDown() override {
        // After a skipped SetUp the pointer is null and this does nothing.
        renderer.reset();
        // Puts the theme from the content folder back, since the parsed test theme would outlive
        // this fixture.
        UiTheme::Current().Load(DataFolder::ContentRoot() / "ui" / "theme.json");
    }
    // Widgets, settings and input must be in place before the call: the step draws the frame, and
    // the capture then reads back what was drawn.
    Picture Frame(const std::string& name) {
        sim.Step();
        return CaptureFrame(*renderer, name);
    }
    Image* Styled(const std::string& name, Transform& parent, Vector2 center, Vector2 size,
                  const std::string& style) {
        // The image's own colour is left alone here, so the style decides the look unless the test
        // sets a colour itself.
        Image* image = MakeImage(name, parent, center, size);
        image->style = style;
        return image;
    }

    // The checks rely on these values: #FF8000 is read back as (1, 0.5, 0), #804000 as (0.5, 0.25,
    // 0). Text needs the DejaVu fonts at these paths.
    static constexpr const char* THEME = R"({
        "palette": {"ink": "#102030", "paper": "#F0E0D0"},
        "background": "ink",
        "fonts": {"regular": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                  "bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
        "styles": {
            "panel": {"color": "paper", "cornerRadius": 40},
            "button": {"color": "#FF8000", "pressedColor": "#804000", "disabledColor": "#808080"},
            "label": {"font": "bold", "fontSize": 60, "color": "#FFFFFF"}
        }
    })";
    // INK and PAPER repeat the palette of THEME, so a change to one must be made in the other too.
    static constexpr Color INK{0x10 / 255.f, 0x20 / 255.f, 0x30 / 255.f};
    static constexpr Color PAPER{0xF0 / 255.f, 0xE0 / 255.f, 0xD0 / 255.f};

    std::unique_ptr<GlRenderer> renderer;
};

TEST_F(GlRendererRender, APanelIsFilledWithItsStyleAndItsCornersAreRounded) {
    Canvas* canvas = MakeCanvas("Canvas");
    // Centre (360, 640) and size 400 by 300 make the panel span x 160..560 and y 490..790.
    Styled("Panel", canvas->transform(), {360, 640}, {400, 300}, "panel");
    const Picture frame = Frame("panel");
    EXPECT_TRUE(Near(frame.At(360, 640), PAPER)) << Describe(frame.At(360, 640));
    // One pixel inside the corner of the rectangle. With radius 40 the corner's circle is centred
    // at (200, 530), about 54 pixels away, so this pixel lies outside the curve and shows the
    // background.
    EXPECT_TRUE(Near(frame.At(161, 491), INK))
        << "the corner is cut: " << Describe(frame.At(161, 491));
    EXPECT_TRUE(Near(frame.At(161, 640), PAPER)) << "the straight edge is not";
    EXPECT_TRUE(Near(frame.At(100, 640), INK)) << "outside is the background";
}

TEST_F(GlRendererRender, AButtonShowsItsPressedAndDisabledLooks) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* button = MakeButton("Button", canvas->transform(), {360, 640});
    button->GetComponent<Image>()->style = "button";
    EXPECT_TRUE(Near(Frame("normal").At(360, 640), {1, 0.5f, 0}));
    ui.input().PointerDown({360, 640});
    EXPECT_TRUE(Near(Frame("pressed").At(360, 640), {0.5f, 0.25f, 0}));
    // Released before it is disabled, so the grey below comes from the disabled look and not from
    // a button still held down.
    ui.input().PointerUp({360, 640});
    button->SetInteractable(false);
    EXPECT_TRUE(Near(Frame("disabled").At(360, 640), {0.5f, 0.5f, 0.5f}));
}

TEST_F(GlRendererRender, ALayoutColourOverridesTheStyleAndCanvasGroupsFadeIt) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* tinted = Styled("Tinted", canvas->transform(), {200, 640}, {100, 100}, "panel");
    tinted->color = {0, 1, 0, 1};
    Image* faded = Styled("Faded", canvas->transform(), {500, 640}, {100, 100}, "panel");
    faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    const Picture frame = Frame("override");
    EXPECT_TRUE(Near(frame.At(200, 640), {0, 1, 0})) << Describe(frame.At(200, 640));
    // Halfway between ink and paper is 0x80 in all three channels, for example (0x10 + 0xF0) / 2
    // for red.
    const Color half = Color::Lerp(INK, PAPER, 0.5f);
    EXPECT_TRUE(Near(frame.At(500, 640), half, 0.02f)) << Describe(frame.At(500, 640));
}

TEST_F(GlRendererRender, AFilledImageShowsOnlyItsFillAmount) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* bar = Styled("Bar", canvas->transform(), {360, 900}, {400, 40}, "button");
    bar->type = ImageType::Filled;
    // The bar spans x 160..560, so a quarter of its 400 pixels ends at x 260: 200 is filled and
    // 300 is not.
    bar->SetFillAmount(0.25f);
    Image* dial = Styled("Dial", canvas->transform(), {360, 400}, {200, 200}, "button");
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillOrigin = 2;  // from the top, clockwise: a quarter is the upper-right quadrant
    dial->SetFillAmount(0.25f);
    const Picture frame = Frame("filled");
    const Color orange{1, 0.5f, 0};
    EXPECT_TRUE(Near(frame.At(200, 900), orange)) << "the first quarter from the left";
    EXPECT_TRUE(Near(frame.At(300, 900), INK)) << "the rest is not drawn";
    // The dial's centre is (360, 400), so the three probes lie 60 pixels right or left and 60 up
    // or down, one in each of three quadrants.
    EXPECT_TRUE(Near(frame.At(420, 460), orange)) << Describe(frame.At(420, 460));
    EXPECT_TRUE(Near(frame.At(300, 460), INK)) << "upper left";
    EXPECT_TRUE(Near(frame.At(420, 340), INK)) << "lower right";
}

TEST_F(GlRendererRender, TextIsDrawnInItsRunsColoursInsideItsRect) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rect = Place("Label", canvas->transform(), {360, 640}, {700, 100});
    auto* text = rect->gameObject().AddComponent<Text>();
    text->style = "label";
    text->alignment = TextAnchor::MiddleCenter;
    text->text = "WIN <color=#00FF00>GREEN</color>";
    const Picture frame = Frame("text");
    const Rect area{10, 590, 700, 100};
    // Counts are used because exact glyph pixels depend on the font's rasterising; the tight
    // tolerance leaves out most blended edge pixels.
    EXPECT_GT(frame.CountNear(area, {1, 1, 1}, 0.05f), 300) << "white glyphs of WIN";
    EXPECT_GT(frame.CountNear(area, {0, 1, 0}, 0.05f), 300) << "green glyphs of the markup";
    EXPECT_EQ(frame.CountNear({0, 0, 720, 500}, {1, 1, 1}, 0.05f), 0) << "nothing outside";
    // Centred: the line is far narrower than the rect, so both ends of the rect stay empty.
    EXPECT_EQ(frame.CountNear({10, 590, 100, 100}, INK, 0.02f), 100 * 100);
    EXPECT_EQ(frame.CountNear({610, 590, 100, 100}, INK, 0.02f), 100 * 100);
}

TEST_F(GlRendererRender, LongTextWrapsInsideItsWidth) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rect = Place("Label", canvas->transform(), {360, 640}, {300, 400});
    auto* text = rect->gameObject().AddComponent<Text>();
    text->style = "label";
    text->fontSize = 30;
    text->text = "one two three four five six seven";
    const Picture frame = Frame("wrap");
    // The rect spans x 210..510. Both side strips stop five pixels short of it, so a glyph edge
    // may overhang slightly without failing the test.
    EXPECT_EQ(frame.CountNear({0, 0, 205, 1280}, {1, 1, 1}, 0.1f), 0) << "left of the rect";
    EXPECT_EQ(frame.CountNear({515, 0, 205, 1280}, {1, 1, 1}, 0.1f), 0) << "right of the rect";
    EXPECT_GT(frame.CountNear({210, 440, 300, 400}, {1, 1, 1}, 0.1f), 200);
}

TEST_F(GlRendererRender, AMaskCutsWhatLiesBelowItToItsRectangle) {
    Canvas* canvas = MakeCanvas("Canvas");
    // The mask spans x 260..460, y 540..740; the image below it x 160..560, y 590..690.
    RectTransform* mask = Place("Mask", canvas->transform(), {360, 640}, {200, 200});
    mask->gameObject().AddComponent<RectMask2D>();
    // A child's position counts from its parent's lower left corner: 260 + 100 and 540 + 100 put
    // the image's centre at (360, 640).
    MakeImage("Wide", mask->transform(), {100, 100}, {400, 100});
    MakeImage("After", canvas->transform(), {600, 640}, {60, 60});
    const Picture frame = Frame("mask");
    EXPECT_TRUE(Near(frame.At(360, 640), Color::White())) << Describe(frame.At(360, 640));
    EXPECT_TRUE(Near(frame.At(459, 640), Color::White())) << "the last column inside";
    EXPECT_TRUE(Near(frame.At(460, 640), INK))
        << "cut at the right edge: " << Describe(frame.At(460, 640));
    EXPECT_TRUE(Near(frame.At(259, 640), INK)) << "and at the left";
    EXPECT_TRUE(Near(frame.At(600, 640), Color::White())) << "what follows the list is not cut";
}

TEST_F(GlRendererRender, ABoxIsLitFoggedAndSeenWithPlusXOnTheRight) {
    RenderSettings& settings = RenderSettings::Current();
    settings.skyColor = {0, 0, 1};
    settings.fog = false;
    // Ambient 0.5 plus sun 0.5 gives a face turned to the camera its full colour, so the box can
    // be counted as pure red.
    settings.ambientLight = {0.5f, 0.5f, 0.5f};
    settings.sunDirection = {0, 0, 1};  // shines along the view: the faces seen are fully lit
    settings.sunColor = {0.5f, 0.5f, 0.5f};
    GameObject* eye = GameObject::Create("Camera");
    eye->AddComponent<Camera>();
    GameObject* box = GameObject::Create("Box");
    box->transform().localPosition = {2, 0, 10};
    box->AddComponent<MeshRenderer>()->color = {1, 0, 0};
    Picture frame = Frame("box");
    EXPECT_TRUE(Near(frame.At(5, 5), {0, 0, 1})) << "sky: " << Describe(frame.At(5, 5));
    // The box stands at x = 2, so red in the left half would mean a mirrored view.
    int redRight = frame.CountNear({360, 0, 360, 1280}, {1, 0, 0}, 0.05f);
    int redLeft = frame.CountNear({0, 0, 360, 1280}, {1, 0, 0}, 0.05f);
    EXPECT_GT(redRight, 1000);
    EXPECT_EQ(redLeft, 0);
    settings.fog = true;
    settings.fogColor = {0, 1, 0};
    settings.fogStartDistance = 0;
    // The box's centre is about 10.2 from the camera, the root of 2² + 10², which is past the
    // fog's end at 9. So its red must give way entirely to the fog colour.
    settings.fogEndDistance = 9;
    frame = Frame("fog");
    EXPECT_EQ(frame.CountNear({0, 0, 720, 1280}, {1, 0, 0}, 0.05f), 0);
    EXPECT_GT(frame.CountNear({360, 0, 360, 1280}, {0, 1, 0}, 0.05f), 1000) << "fully fogged";
}

// A map inset: a second camera drawn only into a widget's rectangle while that widget shows,
// with markers on a layer the driving camera leaves out.
TEST_F(GlRendererRender, AViewportCameraFillsOnlyItsWidgetAndLayersCanBeLeftOut) {
    RenderSettings& settings = RenderSettings::Current();
    settings.skyColor = {0, 0, 1};
    settings.fog = false;
    settings.ambientLight = {1, 1, 1};
    settings.sunColor = {0, 0, 0};
    constexpr int MARKERS = 9;
    GameObject* eye = GameObject::Create("Camera");
    // The driving camera skips the marker's layer. The map camera below hides no layer and so
    // shows it.
    eye->AddComponent<Camera>()->hiddenLayers = {MARKERS};
    GameObject* box = GameObject::Create("Box");
    box->transform().localPosition = {0, 0, 10};
    box->AddComponent<MeshRenderer>()->color = {1, 0, 0};
    GameObject* marker = GameObject::Create("Marker");
    marker->layer = MARKERS;
    marker->transform().localPosition = {0, 1, 10};
    auto* mark = marker->AddComponent<MeshRenderer>();
    mark->color = {1, 1, 0};
    mark->size = {2, 0.1f, 2};
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* inset = Place("Inset", canvas->transform(), {600, 200}, {200, 150});
    GameObject* top = GameObject::Create("Map");
    top->transform().localPosition = {0, 50, 10};
    // Turned 90 degrees about x, the camera looks straight down from y = 50 onto the box and the
    // marker.
    top->transform().localRotation = Quaternion::Euler(90, 0, 0);
    auto* map = top->AddComponent<Camera>();
    map->orthographic = true;
    // The size is half the height of the view, so 20 units fill the inset's 150 pixels at 7.5
    // pixels a unit. The marker of 2 by 2 units covers about 15 by 15 = 225 pixels, which is above
    // the 100 asked for below.
    map->orthographicSize = 10;
    map->depth = 1;
    // The widget supplies the rectangle, x 500..700 and y 125..275, and also decides whether the
    // map is drawn at all.
    map->viewport = &inset->gameObject();

    Picture frame = Frame("inset");
    EXPECT_TRUE(Near(frame.At(360, 640), {1, 0, 0})) << "the marker is left out of the view";
    // As many yellow pixels in the whole frame as in the inset means that none lies outside it.
    EXPECT_EQ(frame.CountNear({0, 0, 720, 1280}, {1, 1, 0}, 0.05f),
              frame.CountNear({500, 125, 200, 150}, {1, 1, 0}, 0.05f));
    EXPECT_GT(frame.CountNear({500, 125, 200, 150}, {1, 1, 0}, 0.05f), 100) << "on the map";
    // Around the inset the driving view's sky is left as it was drawn.
    EXPECT_TRUE(Near(frame.At(490, 200), {0, 0, 1})) << Describe(frame.At(490, 200));
    EXPECT_TRUE(Near(frame.At(600, 285), {0, 0, 1})) << Describe(frame.At(600, 285));

    canvas->SetEnabled(false);
    frame = Frame("inset-hidden");
    EXPECT_EQ(frame.CountNear({0, 0, 720, 1280}, {1, 1, 0}, 0.05f), 0) << "gone with its canvas";
}

TEST_F(GlRendererRender, TheSkyMaterialDrawsAGradientFromHorizonToTop) {
    Material& sky = MaterialLibrary::Create("Materials/TestSky");
    // Both colours have full blue, so blue stays high at any mix, and red alone tells how far a
    // pixel has moved from the tint towards the ground colour.
    sky.colors["_SkyTint"] = {0, 0, 1};
    sky.colors["_GroundColor"] = {1, 1, 1};
    RenderSettings::Current().skybox = &sky;
    GameObject::Create("Camera")->AddComponent<Camera>();
    const Picture frame = Frame("sky");
    const Color top = frame.At(360, 1270), middle = frame.At(360, 640);
    EXPECT_GT(top.b - top.r, 0.7f) << "the tint above: " << Describe(top);
    EXPECT_GT(middle.r, top.r + 0.4f) << "towards the horizon colour ahead: " << Describe(middle);
    EXPECT_GT(middle.b, 0.95f);
}

TEST_F(GlRendererRender, CubeRequestsAreServedEachFrame) {
    GameObject* probe = GameObject::Create("Probe");
    auto* camera = probe->AddComponent<Camera>();
    CubeRenderTarget target;
    camera->RenderToCubemap(target);
    // No capture is needed, because the step itself serves the request. It must do so before the
    // local target goes out of scope.
    sim.Step();
    EXPECT_FALSE(target.pending);
    EXPECT_EQ(target.updates, 1u);
}

TEST_F(GlRendererRender, LlvmpipesThreadsGetACoreEachWhenTheyAreAsManyAsTheCores) {
    if (renderer->DeviceName().find("llvmpipe") == std::string::npos)
        GTEST_SKIP() << "not llvmpipe: " << renderer->DeviceName();
    // Pid 0 asks for the calling thread's mask, which stands for the cores this process may use.
    cpu_set_t process;
    ASSERT_EQ(sched_getaffinity(0, sizeof process, &process), 0);
    std::vector<cpu_set_t> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // The directory name is the thread's id and comm holds its name. Searching backwards from
        // position 0 matches only a name that starts with the prefix.
        if (!std::getline(comm, name) || name.rfind("llvmpipe-", 0) != 0) continue;
        cpu_set_t set;
        ASSERT_EQ(sched_getaffinity(std::stoi(task.path().filename().string()), sizeof set, &set),
                  0);
        threads.push_back(set);
    }
    ASSERT_FALSE(threads.empty());
    cpu_set_t used;
    CPU_ZERO(&used);
    for (const cpu_set_t& set : threads) {
        // Threads are pinned only when there are as many as cores. With 4 cores and 4 threads each
        // must have a core of its own; with 4 cores and 8 threads each must keep the full mask of
        // the process.
        if (threads.size() != static_cast<size_t>(CPU_COUNT(&process))) {
            EXPECT_TRUE(CPU_EQUAL(&set, &process)) << "left to the scheduler";
            continue;
        }
        EXPECT_EQ(CPU_COUNT(&set), 1);
        cpu_set_t both;
        CPU_AND(&both, &used, &set);
        EXPECT_EQ(CPU_COUNT(&both), 0) << "a core shared by two threads";
        // Collects the cores taken so far, so that the next thread's mask is checked against those
        // of all the threads before it.
        CPU_OR(&used, &used, &set);
    }
}

TEST_F(GlRendererRender, TheUiScreensSizeIsTheFramesSize) {
    // Asked for before the frame is stepped, so the 720 by 1280 screen is already turned when the
    // picture is read.
    ui.screen().RequestOrientation(ScreenOrientation::LandscapeLeft);
    const Picture frame = Frame("landscape");
    EXPECT_EQ(frame.width, 1280);
    EXPECT_EQ(frame.height, 720);
}

}  // namespace
