/*
 * Checks how the screen answers orientation requests, in two modes. By default a request turns the
 * screen at once; with applyRequests off it just raises an event, and the new orientation has to
 * be reported back through SetOrientation. The last test follows a turn into the layout, which
 * needs a simulation step before the placements are read.
 */
#include "tests/platform/widgets/UiFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;
using platform::test::UiFixture;

class UiScreenTest : public UiFixture {};

TEST_F(UiScreenTest, HeadlessARequestTurnsTheScreenAndEveryRequestIsRecorded) {
    UiScreen& screen = ui.screen();
    EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait);
    screen.RequestOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(screen.orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(screen.size(), (Vector2{1280, 720}));
    // The size changes when the screen goes between portrait and landscape, so a turn from one
    // landscape to the other keeps 1280x720.
    screen.RequestOrientation(ScreenOrientation::LandscapeRight);  // still landscape
    EXPECT_EQ(screen.size(), (Vector2{1280, 720}));
    screen.RequestOrientation(ScreenOrientation::AutoRotation);  // left as it is
    EXPECT_EQ(screen.orientation(), ScreenOrientation::LandscapeRight);
    screen.RequestOrientation(ScreenOrientation::PortraitUpsideDown);
    EXPECT_EQ(screen.size(), (Vector2{720, 1280}));
    // The list keeps requests in order, including AutoRotation, which turned nothing.
    EXPECT_EQ(screen.requests(),
              (std::vector<ScreenOrientation>{
                  ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight,
                  ScreenOrientation::AutoRotation, ScreenOrientation::PortraitUpsideDown}));
}

TEST_F(UiScreenTest, AWindowHonoursRequestsItselfAndReportsTheResult) {
    UiScreen& screen = ui.screen();
    screen.applyRequests = false;
    std::vector<ScreenOrientation> asked;
    screen.orientationRequested.Subscribe([&](ScreenOrientation o) { asked.push_back(o); });
    screen.RequestOrientation(ScreenOrientation::LandscapeLeft);
    // The request alone must change nothing, as the window may take its time or refuse.
    EXPECT_EQ(screen.orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(asked, (std::vector<ScreenOrientation>{ScreenOrientation::LandscapeLeft}));
    // Plays the part of the window: it reports the orientation it was asked for, and the size
    // follows.
    screen.SetOrientation(asked.back());
    EXPECT_EQ(screen.size(), (Vector2{1280, 720}));
}

TEST_F(UiScreenTest, TheLayoutFollowsTheTurn) {
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->matchWidthOrHeight = 1;  // fit the height: landscape shows a wider canvas
    RectTransform* full = Place("Full", canvas->transform(), {0, 0}, {0, 0});
    // Anchors from corner to corner with a zero size make the rectangle cover the whole canvas.
    full->anchorMax = {1, 1};
    ui.screen().RequestOrientation(ScreenOrientation::LandscapeLeft);
    sim.Step();
    EXPECT_EQ(full->placement().ScreenBounds(), (Rect{0, 0, 1280, 720}));
    // Fitting the height gives a scale of 720 / 1280 = 0.5625 pixels per unit, so 720 pixels are
    // still 1280 units, while the width grows to 1280 / 0.5625, about 2276 units.
    EXPECT_NEAR(full->rect().height, 1280, 1e-3f);  // canvas units: still 1280 high
}

}  // namespace
