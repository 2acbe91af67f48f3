#pragma once
// What a renderer draws for an object: one primitive in the object's own space, coloured by its
// own colour or by a shared material. Pure data; colliders are separate components, so a kerb
// can look different from the box that stops a car.
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"
#include "platform/render/Bounds.h"
#include "platform/render/PrimitiveShape.h"

#include <string>
#include <vector>

namespace platform {

class Material;

class MeshRenderer : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    Vector3 size = Vector3::One();  ///< full extents before scale; a cylinder's axis is y
    Vector3 center;                 ///< offset from the object's origin
    Color color = Color::White();
    std::string materialName;  ///< a shared material under data/Materials/; empty: own colour
    std::string picture;       ///< a picture under data/ drawn on the faces; empty: none

    /// The shared material, loaded on first use; null when materialName is empty or unknown.
    Material* material();
    /// The world-space box around the primitive after the object's transform.
    Bounds bounds() const;

    /// Every enabled renderer whose object is active, in the order they were enabled.
    static const std::vector<MeshRenderer*>& AllEnabled();
    void OnEnable() override;
    void OnDisable() override;

private:
    Material* loaded = nullptr;
    std::string loadedName;
};

}  // namespace platform
