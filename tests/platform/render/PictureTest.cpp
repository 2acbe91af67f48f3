/*
 * Checks pixel storage, PNG saving, the frame read from a headless renderer and the measuring of
 * sprites. Pictures are built in memory and read back both as packed ARGB words and as float
 * colours, so rounding between the two forms shows. Refusals are checked twice, by the return
 * value and by the captured log text.
 */
#include "platform/render/Picture.h"

#include "platform/engine/CapturingLogSink.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Sprite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using platform::Color;
using platform::Picture;

TEST(PictureTest, PixelsKeepTheirColourAsArgbWordsAndOutsideReadsClear) {
    Picture picture(3, 2, Color{1, 0, 0, 1});
    EXPECT_EQ(picture.width(), 3);
    EXPECT_EQ(picture.height(), 2);
    EXPECT_EQ(picture.GetArgb(2, 1), 0xFFFF0000u);
    picture.SetPixel(1, 0, Color{0, 0.5f, 1, 0.25f});
    // Channels round to the nearest of 255 steps: alpha 0.25 gives 63.75, so 0x40, and green 0.5
    // gives 127.5, so 0x80.
    EXPECT_EQ(picture.GetArgb(1, 0), 0x400080FFu);
    EXPECT_NEAR(picture.GetPixel(1, 0).g, 0.5f, 1.0f / 255);
    picture.SetArgb(3, 0, 0x12345678u);  // outside: ignored
    picture.SetArgb(-1, 0, 0x12345678u);
    EXPECT_EQ(picture.GetPixel(3, 0), Color::Clear());
    EXPECT_EQ(picture.GetArgb(0, 2), 0u);
    // One bad side empties the whole picture: with 4 by -1 the width reads 0, not 4.
    for (const auto& [w, h] : {std::pair{0, 4}, std::pair{4, -1}}) {
        const Picture none(w, h, Color::White());
        EXPECT_TRUE(none.empty());
        EXPECT_EQ(none.width(), 0);
    }
}

TEST(PictureTest, SavesAPngFileAndRefusesAnEmptyPicture) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("korvane-picture-" + std::to_string(::getpid()));
    // The folder does not exist yet, so SavePng has to create both levels itself.
    const auto file = folder / "sub" / "shot.png";
    EXPECT_TRUE(Picture(4, 4, Color::Blue()).SavePng(file));
    std::ifstream in(file, std::ios::binary);
    std::string signature(8, '\0');
    in.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    platform::ScopedLogCapture log;
    EXPECT_FALSE(Picture().SavePng(folder / "empty.png"));
    EXPECT_TRUE(log->Contains("an empty picture"));
    EXPECT_FALSE(std::filesystem::exists(folder / "empty.png"));
    std::filesystem::remove_all(folder);
}

TEST(PictureTest, TheHeadlessRendererReadsAnEmptyFrameAndSaysWhy) {
    platform::Simulation sim;
    platform::NullRenderer renderer(sim.engine());
    sim.Step();
    platform::ScopedLogCapture log;
    EXPECT_TRUE(renderer.ReadFrame().empty());
    EXPECT_TRUE(log->Contains("draws no pixels"));
}

TEST(PictureTest, ASpriteMeasuresItsRectangleInWorldUnits) {
    auto texture = std::make_shared<const Picture>(256, 128);
    const platform::Sprite sprite(texture, {0, 0, 256, 128}, {0.5f, 0});
    EXPECT_EQ(sprite.texture().get(), texture.get());
    // With no scale given, 100 pixels make one unit: 256 / 100 = 2.56.
    EXPECT_FLOAT_EQ(sprite.size().x, 2.56f);
    EXPECT_FLOAT_EQ(sprite.size().y, 1.28f);
    EXPECT_FLOAT_EQ(platform::Sprite(texture, {0, 0, 50, 50}, {}, 0).pixelsPerUnit(), 100)
        << "no zero scale";
}

}  // namespace
