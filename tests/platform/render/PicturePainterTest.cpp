/*
 * Checks painting on pictures in memory, without a GL context: loading a saved file, scaling and
 * blending one picture into another, and fitting text into an area. Rows count from the top, and
 * areas are given as left, top, width and height.
 */
#include "platform/render/PicturePainter.h"

#include "platform/engine/CapturingLogSink.h"
#include "tests/platform/device/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

using platform::Color;
using platform::Picture;
using platform::PicturePainter;

/// The smallest box holding every pixel that is not black, as [left, top, right, bottom).
std::array<int, 4> InkBox(const Picture& picture) {
    // Starts inside out, so a picture without ink gives left greater than right.
    std::array<int, 4> box{picture.width(), picture.height(), 0, 0};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.GetArgb(x, y) & 0x00FFFFFFu) != 0) {
                // Right and bottom are one past the last pixel, hence the + 1.
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1),
                       std::max(box[3], y + 1)};
            }
    return box;
}

TEST(PicturePainterTest, APictureSavedAndLoadedKeepsItsPixelsAndAMissingOneIsEmpty) {
    platform::test::TempDataFolder folder;
    platform::ScopedLogCapture logs;
    Picture picture(3, 2, Color::Black());
    picture.SetArgb(2, 1, 0xFF10A0F0u);
    // A half-transparent pixel shows that alpha survives the file as well.
    picture.SetArgb(0, 1, 0x80FF0000u);
    const auto file = folder.Data() / "painted.png";
    ASSERT_TRUE(picture.SavePng(file));
    const Picture loaded = PicturePainter::Load(file.string());
    ASSERT_EQ(loaded.width(), 3);
    ASSERT_EQ(loaded.height(), 2);
    EXPECT_EQ(loaded.argb(), picture.argb());
    EXPECT_TRUE(PicturePainter::Load("no/such/picture.png").empty());
    EXPECT_TRUE(logs->Contains("no/such/picture.png"));
}

TEST(PicturePainterTest, DrawScalesIntoTheAreaClipsAtTheEdgeAndBlendsByAlpha) {
    Picture source(2, 2, Color::White());
    source.SetArgb(1, 0, 0xFFFF0000u);
    source.SetArgb(0, 1, 0x80FFFFFFu);  // half-transparent white
    Picture target(6, 6, Color::Black());
    // Each source pixel covers 3 by 3 target pixels. The second column starts at x 2 + 3 = 5, the
    // last one inside the target.
    PicturePainter::Draw(target, source, {2, 2, 6, 6});  // reaches past the right and bottom
    EXPECT_EQ(target.GetArgb(1, 1), 0xFF000000u);        // outside the area
    EXPECT_EQ(target.GetArgb(2, 2), 0xFFFFFFFFu);        // top left quarter
    EXPECT_EQ(target.GetArgb(5, 2), 0xFFFF0000u);        // top right quarter
    const std::uint32_t blended = target.GetArgb(2, 5);  // half white over black
    EXPECT_EQ(blended >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((blended >> 8) & 0xFF), 128, 2);
}

TEST(PicturePainterTest, TextIsCentredInItsAreaAndALongLineShrinksToItsWidth) {
    Picture target(200, 100, Color::Black());
    PicturePainter::DrawText(target, "Rider", "bold", 24, {50, 20, 100, 60}, Color::White());
    const auto box = InkBox(target);
    EXPECT_GE(box[0], 50);
    EXPECT_LE(box[2], 150);
    EXPECT_GE(box[1], 20);
    EXPECT_LE(box[3], 80);
    EXPECT_NEAR((box[0] + box[2]) / 2.0, 100, 3);
    // Proves that something was drawn: a blank picture gives left 200 and right 0, which would
    // pass the checks above, even the centre at 100.
    EXPECT_LT(box[0], box[2]);

    Picture wide(200, 100, Color::Black());
    // At size 40 these 25 characters would be far wider than the 160 pixels given.
    PicturePainter::DrawText(wide, "A rather long player name", "regular", 40, {20, 0, 160, 100},
                             Color::White());
    const auto line = InkBox(wide);
    EXPECT_GE(line[0], 20);
    EXPECT_LE(line[2], 180);
    EXPECT_GT(line[2] - line[0], 120);  // scaled to the width, not cut
}

}  // namespace
