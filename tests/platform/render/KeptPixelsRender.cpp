// A UI frame that keeps the pixels of the last one where nothing changed must show exactly what
// a frame drawn whole shows: each case changes a UI after a first frame, draws it kept or in
// part, and compares it pixel for pixel with a new renderer's first (whole) frame of that UI.
#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/UiTheme.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/Text.h"
#include "tests/platform/render/RenderTestSupport.h"
#include "tests/platform/widgets/UiFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace platform;
using platform::test::CaptureFrame;
using platform::test::Picture;

/// The UI every case starts from: a rounded panel with a shadow, a label, a masked picture
/// strip and a button; `change` then edits it between the first and the second frame.
struct KeptCase {
    // Also becomes the end of the test's name, so it must be unique and hold only characters that
    // gtest accepts there.
    std::string name;
    // Runs between the two steps and gets the canvas's object.
    std::function<void(GameObject& root)> change;
    // KEPT expects the second frame to reuse all pixels, PART to redraw some of them, and WHOLE to
    // count as neither.
    enum Expect { KEPT, PART, WHOLE } expect;
};

// gtest finds this by the argument's type, so it must stay in the namespace of KeptCase; it prints
// the name in place of raw bytes.
void PrintTo(const KeptCase& c, std::ostream* out) {
    *out << c.name;
}

// The text "ink" followed directly by a comma occurs once, at the background. The case that
// changes the background searches for just that.
constexpr const char* THEME = R"({
    "palette": {"ink": "#102030", "paper": "#F0E0D0"},
    "background": "ink",
    "fonts": {"regular": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
              "bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    "styles": {
        "panel": {"color": "paper", "cornerRadius": 40, "shadow": 16,
                  "borderWidth": 3, "borderColor": "#3050A0"},
        "button": {"color": "#FF8000", "pressedColor": "#804000", "cornerRadius": 20},
        "label": {"font": "bold", "fontSize": 60, "color": "#203040"}
    }
})";

Text* Label() {
    // Looked up when the case runs, because the list of cases is built before any scene exists.
    // The path must match the names given in SetUp.
    return GameObject::Find("Canvas/Panel/Label")->GetComponent<Text>();
}

class KeptPixelsRender : public platform::test::UiFixture,
                         public ::testing::WithParamInterface<KeptCase> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(UiTheme::Current().Parse(THEME, error)) << error;
        Canvas* canvas = MakeCanvas("Canvas");
        root = &canvas->gameObject();
        MakeImage("Panel", canvas->transform(), {360, 640}, {500, 400})->style = "panel";
        Transform& panel = GameObject::Find("Canvas/Panel")->transform();
        auto* label =
            Place("Label", panel, {250, 300}, {480, 80})->gameObject().AddComponent<Text>();
        label->style = "label";
        label->alignment = TextAnchor::MiddleCenter;
        label->text = "00:58";
        RectTransform* mask = Place("Mask", panel, {250, 150}, {300, 60});
        mask->gameObject().AddComponent<RectMask2D>();
        // The strip is 500 wide in a mask of 300, so it is cut by 100 pixels at either end.
        MakeImage("Strip", mask->transform(), {150, 30}, {500, 40})->color = {0.2f, 0.8f, 0.3f, 1};
        MakeButton("Button", canvas->transform(), {360, 200}, {300, 90})
            ->GetComponent<Image>()
            ->style = "button";
    }
    void TearDown() override {
        UiTheme::Current().Load(DataFolder::ContentRoot() / "ui" / "theme.json");
    }

    GameObject* root = nullptr;
};

TEST_P(KeptPixelsRender, AFrameKeptOrDrawnInPartEqualsTheSameFrameDrawnWhole) {
    std::string why;
    // Held locally and not in the fixture, because the test needs two renderers one after the
    // other on the same engine and UI.
    auto renderer = platform::test::MakeOffscreenRenderer(sim.engine(), ui, why);
    if (!renderer) GTEST_SKIP() << "no GL context: " << why;
    // The first frame of a renderer is drawn whole and gives the second one something to keep.
    sim.Step();
    GetParam().change(*root);
    sim.Step();
    // Both counters are read before the capture, so they cover just the two steps above.
    const long long kept = renderer->framesKeptUnchanged();
    const long long part = renderer->framesDrawnInPart();
    const Picture incremental = CaptureFrame(*renderer, "incremental");
    // Released before the next one is made, so that only one renderer draws at a time.
    renderer.reset();

    auto fresh = platform::test::MakeOffscreenRenderer(sim.engine(), ui, why);
    ASSERT_TRUE(fresh);
    // This is one step later than the kept frame, so the UI must not change by itself between
    // steps or the comparison would fail.
    sim.Step();
    const Picture whole = CaptureFrame(*fresh, "whole");
    ASSERT_EQ(incremental.rgba.size(), whole.rgba.size());
    // Tolerance 0: a single channel off by one counts as a difference.
    const auto difference = platform::test::Compare(incremental, whole, 0);
    EXPECT_EQ(difference.differing, 0) << "worst channel difference " << difference.worst;
    // For WHOLE both counters must be 0, which shows that the second frame neither kept nor partly
    // reused the first.
    EXPECT_EQ(kept, GetParam().expect == KeptCase::KEPT ? 1 : 0);
    EXPECT_EQ(part, GetParam().expect == KeptCase::PART ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptPixelsRender,
    ::testing::Values(
        KeptCase{"Nothing", [](GameObject&) {}, KeptCase::KEPT},
        KeptCase{"TextChanges", [](GameObject&) { Label()->text = "00:57"; }, KeptCase::PART},
        KeptCase{"TextGrowsByAPiece",
                 [](GameObject&) { Label()->text = "00:57 <color=#FF0000>last</color>"; },
                 KeptCase::PART},
        KeptCase{"PanelMoves",
                 [](GameObject&) {
                     // The label and the mask are children of the panel and move with it, so the
                     // area it leaves and the one it enters both need new pixels.
                     GameObject::Find("Canvas/Panel")
                         ->GetComponent<RectTransform>()
                         ->anchoredPosition.y += 37;
                 },
                 KeptCase::PART},
        KeptCase{"MaskedStripSlides",
                 [](GameObject&) {
                     // The strip now spans x 20..520 and still fills the mask's x 210..510, yet
                     // the move counts as a change and the frame as drawn in part.
                     GameObject::Find("Canvas/Panel/Mask/Strip")
                         ->GetComponent<RectTransform>()
                         ->anchoredPosition.x -= 90;
                 },
                 KeptCase::PART},
        KeptCase{"ButtonHidden",
                 [](GameObject&) { GameObject::Find("Canvas/Button")->SetActive(false); },
                 KeptCase::PART},
        KeptCase{"PanelFades", [](GameObject& r) { r.AddComponent<CanvasGroup>()->alpha = 0.5f; },
                 KeptCase::PART},
        KeptCase{"ThemeBackgroundChanges",
                 [](GameObject&) {
                     std::string theme = THEME, error;
                     // Six characters are replaced: the two quotes, the three letters and the
                     // comma.
                     theme.replace(theme.find("\"ink\","), 6, "\"paper\",");
                     // A failure here leaves only the lambda; the test body goes on.
                     ASSERT_TRUE(UiTheme::Current().Parse(theme, error)) << error;
                 },
                 KeptCase::WHOLE},
        KeptCase{"ACameraAppears",
                 [](GameObject&) { GameObject::Create("Eye")->AddComponent<Camera>(); },
                 KeptCase::WHOLE}),
    [](const auto& info) { return info.param.name; });

}  // namespace
