/*
 * Tracks living renderers in construction order, so the newest is current and an older one takes
 * over again when it is destroyed.
 */
#include "platform/render/Renderer.h"

#include "platform/render/CubeRenderTarget.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

std::vector<Renderer*>& Alive() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

Renderer::Renderer() {
    Alive().push_back(this);
}

Renderer::~Renderer() {
    auto& alive = Alive();
    alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
}

Renderer* Renderer::Current() {
    return Alive().empty() ? nullptr : Alive().back();
}

void Renderer::ServeCubeRequests() {
    for (CubeRenderTarget* target : CubeRenderTarget::Requests()) {
        target->pending = false;
        ++target->updates;
    }
    // Emptied so that a request served now is not counted again next frame.
    CubeRenderTarget::Requests().clear();
}

}  // namespace platform
