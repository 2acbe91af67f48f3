/*
 * Turns anchors, pivot, offset and sizeDelta into a size and a placement inside the parent.
 * PlaceIn builds on SizeIn and on the scale and rotation held by the engine Transform, and chains
 * its result onto the parent's toScreen, so a parent has to be placed before its children. The
 * result is returned, not stored; SetPlacement stores it.
 */
#include "platform/widgets/RectTransform.h"

#include "platform/engine/Transform.h"
#include "platform/prefabs/ComponentRegistry.h"

#include <cmath>

namespace platform {

Vector2 RectTransform::scale() const {
    const Vector3& s = transform().localScale;
    return {s.x, s.y};
}

void RectTransform::SetScale(Vector2 s) {
    Vector3& own = transform().localScale;
    // The Transform's z scale is kept, since the widget has no say in it.
    own = {s.x, s.y, own.z};
}

float RectTransform::rotation() const {
    return ViewAxisDegrees(transform().localRotation);
}

float RectTransform::ViewAxisDegrees(const Quaternion& q) {
    if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
    if (q.x == 0 && q.y == 0) {
        // q and -q are the same rotation, so the doubled angle can leave the range and is brought
        // back into (-180, 180]: z and w both -0.7071 give -270, which becomes 90.
        float degrees = 2 * std::atan2(q.z, q.w) / Quaternion::DEG_TO_RAD;
        if (degrees > 180) degrees -= 360;
        if (degrees <= -180) degrees += 360;
        return degrees;
    }
    return q.EulerAngles().z;
}

void RectTransform::SetRotation(float degrees) {
    // Replaces the whole rotation, so any tilt about x or y is lost.
    transform().localRotation = Quaternion::AngleAxis(degrees, Vector3::Forward());
}

// In a parent 400 wide, anchors 0 to 1 with sizeDelta -20 give 380; with equal anchors the size is
// sizeDelta alone.
Vector2 RectTransform::SizeIn(Vector2 parentSize) const {
    return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

UiPlacement RectTransform::PlaceIn(const UiPlacement& parent) const {
    const Rect& p = parent.rect;
    const Vector2 size = SizeIn(p.size());
    // The anchors' reference point: between the anchors, weighted by the pivot.
    const Vector2 reference{p.x + p.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
                            p.y + p.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
    const Vector2 pivotAt = reference + anchoredPosition;
    UiPlacement out;
    // The pivot is the origin of the local rectangle, so rotation and scale turn about it: size
    // 100 by 40 with pivot (0.5, 0.5) starts at (-50, -20).
    out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    out.toScreen = parent.toScreen * Affine2D::TRS(pivotAt, rotation(), scale());
    return out;
}

// The inverse of SizeIn: for 380 in a fully stretched parent of 400, sizeDelta becomes -20.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size, Vector2 parentSize) {
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

bool RectTransform::StretchesAlong(Axis axis) const {
    return axis == Axis::Horizontal ? anchorMin.x != anchorMax.x : anchorMin.y != anchorMax.y;
}

KV_REGISTER_COMPONENT(RectTransform, f.Field("anchorMin", &RectTransform::anchorMin),
                      f.Field("anchorMax", &RectTransform::anchorMax),
                      f.Field("pivot", &RectTransform::pivot),
                      f.Field("anchoredPosition", &RectTransform::anchoredPosition),
                      f.Field("sizeDelta", &RectTransform::sizeDelta));

}  // namespace platform
