/*
 * Keeps a live list of enabled renderers, finds a renderer's shared material by name and computes
 * its world box. Enabling appends to the list and disabling erases from it, so neither may happen
 * while a caller iterates it. The fields registered at the end include the material's name, which
 * is resolved only when the material is asked for.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/Material.h"

#include <algorithm>

namespace platform {
namespace {

std::vector<MeshRenderer*>& Enabled() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}

}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::AllEnabled() {
    return Enabled();
}

void MeshRenderer::OnEnable() {
    Enabled().push_back(this);
}

void MeshRenderer::OnDisable() {
    auto& renderers = Enabled();
    renderers.erase(std::remove(renderers.begin(), renderers.end(), this), renderers.end());
}

Material* MeshRenderer::material() {
    if (materialName.empty()) return nullptr;
    // Comparing names picks up a changed materialName. After a failed load the pointer stays null,
    // and later calls get the library's remembered answer without a file read.
    if (!loaded || loadedName != materialName) {
        loaded = MaterialLibrary::Load(materialName);
        loadedName = materialName;
    }
    return loaded;
}

Bounds MeshRenderer::bounds() const {
    const Transform& t = gameObject().transform();
    // The world placement once: each of its parts walks the parents, nine corners would too.
    const Vector3 origin = t.position();
    const Quaternion turn = t.rotation();
    const Vector3 scale = t.lossyScale();
    auto toWorld = [&](Vector3 local) { return origin + turn * Vector3::Scale(scale, local); };
    const Vector3 half = size * 0.5f;
    Bounds box{toWorld(center), toWorld(center)};
    // The bits of i pick the signs: with half (1, 2, 3) and a zero center, i = 5 gives (1, -2, 3).
    // Rotation can push any corner outermost, so all eight are tested.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{center.x + ((i & 1) ? half.x : -half.x),
                             center.y + ((i & 2) ? half.y : -half.y),
                             center.z + ((i & 4) ? half.z : -half.z)};
        box.Encapsulate(toWorld(corner));
    }
    return box;
}

}  // namespace platform

KV_REGISTER_COMPONENT_AS(platform::MeshRenderer, MeshRenderer,
                         f.Field("shape", &platform::MeshRenderer::shape),
                         f.Field("size", &platform::MeshRenderer::size),
                         f.Field("center", &platform::MeshRenderer::center),
                         f.Field("color", &platform::MeshRenderer::color),
                         f.Field("material", &platform::MeshRenderer::materialName),
                         f.Field("picture", &platform::MeshRenderer::picture));
