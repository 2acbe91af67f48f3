#pragma once
// What draws the frame: every enabled camera's view of the scene, then the enabled canvases.
// One renderer per engine, installed at the end of the frame after the UI's own hook; the app
// picks the GL one for a window or an offscreen surface and the null one for headless runs.
#include "platform/render/Picture.h"

#include <filesystem>

namespace platform {

class Renderer {
public:
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws (or, headless, accounts for) one frame; the engine's end-of-frame hook calls it.
    virtual void RenderFrame() = 0;
    /// Writes the frame last drawn as a PNG; false (logged) when there is none or it fails.
    virtual bool Capture(const std::filesystem::path& path) = 0;
    /// The frame last drawn as an opaque picture of its size; empty (logged) when there is none.
    virtual Picture ReadFrame() = 0;
    /// Whether frames end up as pixels (a window or an offscreen surface).
    virtual bool DrawsPixels() const = 0;
    unsigned long long framesRendered() const { return frames; }

    /// The renderer installed last and still alive, or null.
    static Renderer* Current();

protected:
    Renderer();
    /// Marks every pending cube-map request served (renderers without reflections).
    static void ServeCubeRequests();
    unsigned long long frames = 0;
};

}  // namespace platform
