/*
 * Keeps the enabled masks in one list shared by all engines, which LiveIn queries for a single
 * engine.
 */
#include "platform/widgets/RectMask2D.h"

#include "platform/engine/LiveComponents.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace platform {
namespace {

LiveComponents<const RectMask2D>& Live() {
    static LiveComponents<const RectMask2D> masks;
    return masks;
}

}  // namespace

void RectMask2D::OnEnable() {
    Live().Add(this);
}

void RectMask2D::OnDisable() {
    Live().Remove(this);
}

// Removes the mask here as well, so the list cannot keep a dangling pointer.
RectMask2D::~RectMask2D() {
    Live().Remove(this);
}

std::vector<const RectMask2D*> RectMask2D::LiveIn(const Engine& engine) {
    return Live().In(engine);
}

KV_REGISTER_COMPONENT(RectMask2D);

}  // namespace platform
