#pragma once
// Test support of the render suites: an offscreen GL renderer (made the way the tests must
// make it: SDL's offscreen driver chosen by the test itself), frames read back as pixels, and
// the comparison with the committed golden pictures.
#include "platform/engine/Color.h"
#include "platform/render/GlRenderer.h"
#include "platform/widgets/Rect.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::test {

/// An RGBA picture, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    static Picture Load(const std::filesystem::path& file) {
        Picture picture;
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) return picture;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return picture;
        picture.width = rgba->w;
        picture.height = rgba->h;
        picture.rgba.resize(static_cast<size_t>(rgba->w * rgba->h * 4));
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&picture.rgba[static_cast<size_t>(y * rgba->w * 4)],
                        static_cast<unsigned char*>(rgba->pixels) + y * rgba->pitch,
                        static_cast<size_t>(rgba->w * 4));
        SDL_FreeSurface(rgba);
        return picture;
    }
    /// A pixel by the UI's coordinates: origin lower left.
    Color At(int x, int yUp) const {
        const size_t i = static_cast<size_t>(((height - 1 - yUp) * width + x) * 4);
        return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1};
    }
    /// Pixels within `tolerance` (per channel, 0..1) of `color` inside a screen rectangle.
    int CountNear(const Rect& area, Color color, float tolerance) const {
        int count = 0;
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.height); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
                const Color c = At(x, y);
                if (std::fabs(c.r - color.r) <= tolerance &&
                    std::fabs(c.g - color.g) <= tolerance && std::fabs(c.b - color.b) <= tolerance)
                    ++count;
            }
        return count;
    }
};

inline bool Near(Color a, Color b, float tolerance = 0.03f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

inline std::string Describe(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

/// The offscreen renderer of a test; null (and the reason) when no GL context can be made. A
/// renderer that has a context but fails anyway (a shader that does not build) fails the test.
inline std::unique_ptr<GlRenderer> MakeOffscreenRenderer(Engine& engine, UiSystem& ui,
                                                         std::string& why, int width = 720,
                                                         int height = 1280) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GlRenderer::Options options;
    options.width = width;
    options.height = height;
    options.offscreen = true;
    auto renderer = std::make_unique<GlRenderer>(engine, ui, options);
    if (renderer->ok()) return renderer;
    EXPECT_FALSE(renderer->hasContext()) << "the renderer failed: " << renderer->error();
    why = renderer->error();
    return nullptr;
}

/// The frame last drawn, read back through Capture (the same path the program takes).
inline Picture CaptureFrame(GlRenderer& renderer, const std::string& name) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("korvane-render-" + std::to_string(::getpid()) + "-" + name + ".png");
    EXPECT_TRUE(renderer.Capture(file));
    Picture picture = Picture::Load(file);
    std::filesystem::remove(file);
    return picture;
}

struct GoldenDifference {
    int differing = 0;  ///< pixels with a channel beyond the tolerance
    int worst = 0;      ///< largest channel difference, 0..255
};

inline GoldenDifference Compare(const Picture& a, const Picture& b, int tolerance) {
    GoldenDifference out;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int pixelWorst = 0;
        for (size_t c = 0; c < 3; ++c)
            pixelWorst = std::max(pixelWorst, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
        out.worst = std::max(out.worst, pixelWorst);
        if (pixelWorst > tolerance) ++out.differing;
    }
    return out;
}

}  // namespace platform::test
