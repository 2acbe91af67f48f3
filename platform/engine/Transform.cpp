/*
 * Computes world position, rotation and scale on demand from the local values by recursing through
 * the parents, and edits the object tree. No world value is cached, so a changed parent shows at
 * the next read, and deeper trees cost more per read. World setters convert back into the parent's
 * space, while tree edits detach the object and attach it again, holding its ownership in a local
 * in between.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace platform {
namespace {

// A zero scale has no inverse; returning 0 for that axis avoids infinities, so (2, 0, 4) gives
// (0.5, 0, 0.25).
Vector3 SafeInverse(Vector3 s) {
    auto inv = [](float v) { return v == 0 ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}

}  // namespace

Transform* Transform::parent() const {
    return object->parentObject ? &object->parentObject->xform : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    // World is parent times local, so local is the parent's inverse times world; normalizing
    // removes the rounding drift in length.
    localRotation = p ? (p->rotation().Inverse() * world).Normalized() : world;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale comes first, then rotation, then translation: at position (10, 0, 0), unrotated, with
    // scale 2, local (1, 0, 0) becomes (12, 0, 0).
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3::Scale(SafeInverse(lossyScale()), rotation().Inverse() * (world - position()));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* target = newParent ? newParent->object : nullptr;
    if (target == object->parentObject) return;
    // Without this check the tree could become a cycle, and loops that walk up the parents would
    // not end.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("cannot put \"{}\" under its own descendant", object->name);
        return;
    }
    if (target && target->eng != object->eng) {
        Log::Error("cannot move \"{}\" into another engine", object->name);
        return;
    }
    // Read before detaching, because these values are computed through the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    Scene* scene = &object->scene();
    std::unique_ptr<GameObject> self = object->Detach();
    const size_t end = target ? target->children.size() : scene->roots.size();
    object->AttachTo(target, scene, std::move(self), end);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 6 under a parent of scale 2 gives local 3; an axis where the parent's scale
        // is 0 becomes 0.
        localScale =
            target ? Vector3::Scale(worldScale, SafeInverse(newParent->lossyScale())) : worldScale;
    }
    object->eng->RefreshLiveTree(*object);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent())
        t = t->parent();
    return const_cast<Transform*>(t);
}

size_t Transform::childCount() const {
    return object->children.size();
}

Transform* Transform::GetChild(size_t index) const {
    return index < object->children.size() ? &object->children[index]->xform : nullptr;
}

size_t Transform::GetSiblingIndex() const {
    const auto& siblings =
        object->parentObject ? object->parentObject->children : object->scene().roots;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == object) return i;
    return 0;
}

void Transform::SetSiblingIndex(size_t index) {
    GameObject* p = object->parentObject;
    Scene* scene = p ? nullptr : &object->scene();
    // The index applies to the list without this object: moving A in A, B, C to 1 gives B, A, C.
    std::unique_ptr<GameObject> self = object->Detach();
    object->AttachTo(p, scene, std::move(self), index);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<size_t>(-1));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are skipped, so "/A//B" equals "A/B", and an empty path returns this
        // transform.
        if (step.empty()) continue;
        const Transform* next = nullptr;
        for (const auto& child : at->object->children) {
            // The first match not pending destruction is taken without backtracking: if two
            // siblings share a name, only the first one's children are searched.
            if (child->name == step && !child->destroyPending) {
                next = &child->xform;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

std::string Transform::Path() const {
    std::string path = object->name;
    for (const Transform* t = parent(); t; t = t->parent())
        path = t->object->name + "/" + path;
    return path;
}

}  // namespace platform
