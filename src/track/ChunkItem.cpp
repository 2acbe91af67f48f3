/*
 * Measures a roadside item and puts it in its place. OnCreate looks up the mesh renderer once, and
 * the five extent queries all go through BoundsOf, which asks that renderer again at each call.
 * Only the pointer is kept, never a box, so the queries depend on OnCreate having run.
 */
#include "track/ChunkItem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Quaternion.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/MeshRenderer.h"

namespace Korvane {
namespace {

platform::Bounds BoundsOf(const platform::MeshRenderer* renderer, const platform::Transform& t) {
    if (renderer) return renderer->bounds();
    const platform::Vector3 at = t.position();
    // Both corners are the position, so the size is zero: an item at z 12 has its minimum and
    // maximum z at 12.
    return {at, at};
}

}  // namespace

void ChunkItem::OnCreate() {
    renderer = GetComponent<platform::MeshRenderer>();
    if (!renderer) renderer = gameObject().GetComponentInChildren<platform::MeshRenderer>(true);
    if (!renderer)
        platform::Log::Error("{}: chunk item without a mesh renderer; it takes no room",
                             gameObject().name);
}

platform::Vector3 ChunkItem::GetMaxBound() const {
    return BoundsOf(renderer, transform()).max;
}
platform::Vector3 ChunkItem::GetMinBound() const {
    return BoundsOf(renderer, transform()).min;
}
platform::Vector3 ChunkItem::GetCenter() const {
    return BoundsOf(renderer, transform()).center();
}
platform::Vector3 ChunkItem::GetExtents() const {
    return BoundsOf(renderer, transform()).extents();
}
platform::Vector3 ChunkItem::GetSize() const {
    return BoundsOf(renderer, transform()).size();
}

// The rotation is built from axisAngle and set outright, so placing an item many times does not
// add up turns. xOffset is not applied here; the caller puts it into the position.
void ChunkItem::ChangeItemPlace(platform::Vector3 position) {
    transform().SetPosition(position);
    transform().SetRotation(platform::Quaternion::Euler(axisAngle));
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::ChunkItem, ChunkItem,
                         f.Field("xOffset", &Korvane::ChunkItem::xOffset),
                         f.Field("axisAngle", &Korvane::ChunkItem::axisAngle));
