/*
 * Tracks enabled cameras in one shared list of plain pointers, which OnEnable adds to and
 * OnDisable removes from. Main and AllEnabled read that list, while RenderToCubemap queues a
 * request in the cube targets' own list.
 */
#include "platform/render/Camera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/CubeRenderTarget.h"

#include <algorithm>

namespace platform {

namespace {

std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* camera : Enabled()) {
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    return first;
}

std::vector<Camera*> Camera::AllEnabled() {
    std::vector<Camera*> cameras = Enabled();
    // Sorts a copy, leaving the shared list in enabling order, which Main's fallback relies on.
    // The stable sort keeps cameras of equal depth in that order too.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::RenderToCubemap(CubeRenderTarget& target) {
    // The position is taken now, so later camera movement does not affect this request. Asking
    // again while the target is queued moves the origin without adding a second entry.
    target.origin = transform().position();
    target.pending = true;
    auto& requests = CubeRenderTarget::Requests();
    if (std::find(requests.begin(), requests.end(), &target) == requests.end())
        requests.push_back(&target);
}

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    auto& cameras = Enabled();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

}  // namespace platform

KV_REGISTER_COMPONENT_AS(platform::Camera, Camera,
                         f.Field("fieldOfView", &platform::Camera::fieldOfView),
                         f.Field("nearClipPlane", &platform::Camera::nearClipPlane),
                         f.Field("farClipPlane", &platform::Camera::farClipPlane),
                         f.Field("depth", &platform::Camera::depth),
                         f.Field("clearToSky", &platform::Camera::clearToSky));
