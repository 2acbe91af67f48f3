#include "platform/widgets/RectMask2D.h"

#include "platform/prefabs/ComponentRegistry.h"

#include <algorithm>

namespace platform {
namespace {

// Main thread only, as the rest of the UI; few enough that a vector beats a set.
std::vector<RectMask2D*>& Live() {
    static std::vector<RectMask2D*> masks;
    return masks;
}

}  // namespace

void RectMask2D::OnEnable() {
    if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

void RectMask2D::OnDisable() {
    std::erase(Live(), this);
}

RectMask2D::~RectMask2D() {
    std::erase(Live(), this);
}

std::vector<const RectMask2D*> RectMask2D::LiveIn(const Engine& engine) {
    std::vector<const RectMask2D*> out;
    for (const RectMask2D* mask : Live())
        if (&mask->engine() == &engine && mask->IsActiveAndEnabled() && !mask->IsDestroyed())
            out.push_back(mask);
    return out;
}

KV_REGISTER_COMPONENT(RectMask2D);

}  // namespace platform
