#pragma once
// The renderer on SDL2 and OpenGL 3.3 core: a window (or, offscreen, SDL's offscreen video
// driver on EGL, which needs no display), the scene through every enabled camera, then the
// enabled canvases bottom-up. Frames are drawn into a framebuffer of the UI screen's size
// and copied to the window, so Capture() reads exactly what was shown, with or without one.
#include "platform/engine/Color.h"
#include "platform/render/GlUiPainter.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class Engine;
class GlScenePainter;
class UiSystem;

class GlRenderer : public Renderer {
public:
    struct Options {
        int width = 720;         ///< pixels; the UI screen takes this size
        int height = 1280;       ///< pixels
        bool offscreen = false;  ///< no window: SDL's offscreen driver
        bool resizable = true;
        /// With llvmpipe, each rasteriser thread on a core of its own when there are as many
        /// usable cores as threads (see GlRenderer.cpp).
        bool spreadRasterThreads = true;
        /// With no camera, pixels whose UI quads did not change since the last frame are
        /// kept, not drawn again (off: every frame drawn whole, for comparisons).
        bool keepUnchangedPixels = true;
        std::string title = "Korvane";
    };

    /// Opens the window and the GL context; check ok() (and error()) before use.
    GlRenderer(Engine& engine, UiSystem& ui, Options options);
    ~GlRenderer() override;

    bool ok() const { return ready; }
    /// Whether a GL context was made at all (false: no display and no offscreen driver);
    /// a renderer with a context that is still not ok() failed in its own code.
    bool hasContext() const { return context != nullptr; }
    const std::string& error() const { return failure; }

    void RenderFrame() override;
    bool Capture(const std::filesystem::path& path) override;
    Picture ReadFrame() override;
    bool DrawsPixels() const override { return true; }

    SDL_Window* window() const { return sdlWindow; }
    /// Waits for the GPU: timings of a frame are only true after it (the offscreen driver's
    /// present does not flush).
    void Finish();
    /// The GL implementation, for logs ("llvmpipe (LLVM 15...)").
    std::string DeviceName() const;
    int meshesDrawn() const;
    /// Rendered text pieces held as textures.
    size_t textPieces() const { return uiPainter ? uiPainter->text().pieceCount() : 0; }
    /// Frames that drew nothing since the one before looked the same (a UI at rest), and
    /// frames that drew only the part of the UI that changed.
    long long framesKeptUnchanged() const { return framesKept; }
    long long framesDrawnInPart() const { return framesPartial; }

private:
    bool Open(const Options& options);
    void EnsureTarget(int width, int height);
    void ReleaseTarget();
    void ThrottleToPreviousFrame();
    /// Clears and draws the scene and the recorded UI into the bound target.
    void DrawFrame(int width, int height, Color background);
    /// Clears the box and draws the recorded UI again inside it.
    void DrawPart(const GlUiPainter::PixelBox& box, Color background);

    Engine& host;
    UiSystem& ui;
    uint64_t hook = 0;
    SDL_Window* sdlWindow = nullptr;
    void* context = nullptr;
    unsigned framebuffer = 0;
    unsigned colorTexture = 0;
    unsigned depthBuffer = 0;
    int targetWidth = 0;
    int targetHeight = 0;
    std::unique_ptr<GlUiPainter> uiPainter;
    std::unique_ptr<GlScenePainter> scenePainter;
    bool ready = false;
    bool presentToWindow = true;
    /// Whether the target holds the UI alone as played last, over `keptBackground`.
    bool keptFrameValid = false;
    Color keptBackground;
    long long framesKept = 0;
    long long framesPartial = 0;
    bool keepUnchanged = true;
    /// The GLsync fence after the last frame's commands, null before the first frame.
    void* lastFrameDone = nullptr;
    std::string failure;
};

}  // namespace platform
