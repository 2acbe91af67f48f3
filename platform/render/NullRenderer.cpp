/*
 * Stands in for a drawing renderer by hooking the engine's render phase, serving the pending
 * cube-map requests and counting a frame on each pass.
 */
#include "platform/render/NullRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace platform {

NullRenderer::NullRenderer(Engine& engine) : host(engine) {
    // The callback captures this, so the destructor must remove it, and the engine must outlive
    // this object.
    hook = host.AddHook(EnginePhase::Render, [this] { RenderFrame(); });
}

NullRenderer::~NullRenderer() {
    host.RemoveHook(hook);
}

void NullRenderer::RenderFrame() {
    ServeCubeRequests();
    ++frames;
}

bool NullRenderer::Capture(const std::filesystem::path& path) {
    Log::Error("screenshot {}: the headless renderer draws no pixels (add --render)",
               path.string());
    return false;
}

Picture NullRenderer::ReadFrame() {
    Log::Error("screen capture: the headless renderer draws no pixels (add --render)");
    return {};
}

}  // namespace platform
