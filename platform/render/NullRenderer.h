#pragma once
// The headless renderer: draws nothing, counts frames and serves reflection requests, so game
// code that waits on them behaves as with a window.
#include "platform/render/Renderer.h"

#include <cstdint>

namespace platform {

class Engine;

class NullRenderer : public Renderer {
public:
    explicit NullRenderer(Engine& engine);
    ~NullRenderer() override;

    void RenderFrame() override;
    /// Always false: there are no pixels to write.
    bool Capture(const std::filesystem::path& path) override;
    /// Always empty, for the same reason.
    Picture ReadFrame() override;
    bool DrawsPixels() const override { return false; }

private:
    Engine& host;
    uint64_t hook = 0;
};

}  // namespace platform
