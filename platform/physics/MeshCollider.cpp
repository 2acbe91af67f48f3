/*
 * Holds a triangle list, counts the edits made through its methods, and hands the physics world a
 * view of both so that it can tell when a shape is out of date.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/prefabs/ComponentRegistry.h"

namespace platform {

void MeshCollider::SetTriangles(std::vector<Vector3> corners) {
    triangles = std::move(corners);
    ++revision;
}

void MeshCollider::AddQuad(Vector3 center, float width, float length) {
    const float x = width * 0.5f;
    const float z = length * 0.5f;
    const Vector3 backLeft = center + Vector3{-x, 0, -z};
    const Vector3 backRight = center + Vector3{x, 0, -z};
    const Vector3 frontLeft = center + Vector3{-x, 0, z};
    const Vector3 frontRight = center + Vector3{x, 0, z};
    // Both triangles run back left, front left, front right in turn, which makes their normals
    // point to +y.
    triangles.insert(triangles.end(),
                     {backLeft, frontLeft, frontRight, backLeft, frontRight, backRight});
    ++revision;
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Mesh;
    // Only a pointer to this collider's own list, so the description must not outlive the
    // collider.
    shape.triangles = &triangles;
    shape.revision = revision;
    return shape;
}

}  // namespace platform

KV_REGISTER_COMPONENT_AS(platform::MeshCollider, MeshCollider,
                         f.Field("isTrigger", &platform::MeshCollider::isTrigger),
                         f.Field("triangles", &platform::MeshCollider::triangles));
