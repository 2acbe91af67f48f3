#include "platform/render/CubeRenderTarget.h"

#include <algorithm>

namespace platform {

// A copy is a separate target: it carries the values but not the place in the request list.
CubeRenderTarget::CubeRenderTarget(const CubeRenderTarget& other)
    : name(other.name),
      size(other.size),
      pending(false),
      origin(other.origin),
      updates(other.updates),
      texture(0) {}

CubeRenderTarget& CubeRenderTarget::operator=(const CubeRenderTarget& other) {
    if (this == &other) return *this;
    name = other.name;
    size = other.size;
    origin = other.origin;
    updates = other.updates;
    return *this;
}

CubeRenderTarget::~CubeRenderTarget() {
    auto& requests = Requests();
    requests.erase(std::remove(requests.begin(), requests.end(), this), requests.end());
}

std::vector<CubeRenderTarget*>& CubeRenderTarget::Requests() {
    static std::vector<CubeRenderTarget*> requests;
    return requests;
}

}  // namespace platform
