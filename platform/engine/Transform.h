#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the object tree.
// The children of a transform are the transforms of its object's children, in sibling order.
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

#include <string>
#include <string_view>

namespace platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : object(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *object; }

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 lossyScale() const;
    Vector3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation = Quaternion::Euler(degrees); }
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    void Translate(Vector3 delta) { localPosition += delta; }
    void Rotate(Vector3 eulerDegrees) {
        localRotation = localRotation * Quaternion::Euler(eulerDegrees);
    }

    Transform* parent() const;
    /// Moves the object under `newParent` (null: to the scene root). With `worldPositionStays`
    /// the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    size_t childCount() const;
    Transform* GetChild(size_t index) const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& ancestor) const;
    /// A descendant by slash-separated names ("Content/Continue"), or null.
    Transform* Find(std::string_view path) const;
    /// The names from the scene root down to this object, joined by "/".
    std::string Path() const;

private:
    GameObject* object;
};

}  // namespace platform
