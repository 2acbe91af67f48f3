/*
 * Keeps a shared list of enabled cameras and works out, for each, where world points land on a
 * screen and which pixels it fills. Enabling and disabling a camera maintain that list, from which
 * the main camera and the drawing order are taken. A cube map request draws nothing here: it marks
 * the target and queues it for whoever serves the queue.
 */
#include "platform/render/Camera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/CubeRenderTarget.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Pointers are not owned and stand in the order the cameras were enabled. Being a function-local
// static, the list exists by the first call, whatever the order of static initialisation.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* camera : Enabled()) {
        // The tag beats both enable order and depth, so a tagged camera enabled last still wins
        // over the untagged ones.
        if (camera->gameObject().CompareTag("MainCamera")) return camera;
        if (!first) first = camera;
    }
    return first;
}

std::vector<Camera*> Camera::AllEnabled() {
    // Sorting a copy leaves the enable order intact, which Main() falls back on; the stable sort
    // keeps that order between equal depths.
    std::vector<Camera*> cameras = Enabled();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::RenderToCubemap(CubeRenderTarget& target) {
    // The position is taken now, so later camera moves do not shift the faces. Asking again while
    // queued updates the origin but keeps the target's place.
    target.origin = transform().position();
    target.pending = true;
    auto& requests = CubeRenderTarget::Requests();
    if (std::find(requests.begin(), requests.end(), &target) == requests.end())
        requests.push_back(&target);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 screenPixels) const {
    // In the camera's frame: +x right, +y up, +z forward.
    const Vector3 local = transform().rotation().Inverse() * (world - transform().position());
    const float aspect = screenPixels.y > 0 ? screenPixels.x / screenPixels.y : 1.0f;
    float ndcX = 0, ndcY = 0;
    if (orthographic) {
        // With size 5 on a 200x100 screen the aspect is 2, so a point 5 m to the right gets ndcX
        // 0.5 and lands at x = 150.
        const float half = orthographicSize > 0 ? orthographicSize : 1.0f;
        ndcX = local.x / (half * aspect);
        ndcY = local.y / half;
    } else if (local.z != 0) {
        // Cotangent of half the vertical angle: 90 degrees gives 1. Behind the camera the division
        // by a negative z mirrors x and y, so callers must check z first.
        const float f = 1.0f / std::tan(fieldOfView * Quaternion::DEG_TO_RAD * 0.5f);
        ndcX = f / aspect * local.x / local.z;
        ndcY = f * local.y / local.z;
    }
    return {(ndcX + 1) * 0.5f * screenPixels.x, (ndcY + 1) * 0.5f * screenPixels.y, local.z};
}

std::optional<Rect> Camera::ScreenArea(Vector2 screenPixels) const {
    if (!viewport) return Rect{0, 0, screenPixels.x, screenPixels.y};
    if (!viewport->ActiveInHierarchy()) return std::nullopt;
    const Canvas* canvas = Canvas::Of(*viewport);
    if (!canvas || !canvas->IsDrawn()) return std::nullopt;
    const auto placed = UiLayout::PlacementOf(*viewport);
    if (!placed) return std::nullopt;
    const Rect bounds = placed->ScreenBounds();
    // Whole pixels inside the screen: the renderer's viewport and scissor take integers.
    const float left = std::max(0.0f, std::round(bounds.x));
    const float bottom = std::max(0.0f, std::round(bounds.y));
    // Edges are rounded, not the width: x 10.4 with width 5.2 covers pixels 10 to 16.
    const float right = std::min(screenPixels.x, std::round(bounds.x + bounds.width));
    const float top = std::min(screenPixels.y, std::round(bounds.y + bounds.height));
    if (right <= left || top <= bottom) return std::nullopt;
    return Rect{left, bottom, right - left, top - bottom};
}

bool Camera::DrawsLayer(int layer) const {
    return std::find(hiddenLayers.begin(), hiddenLayers.end(), layer) == hiddenLayers.end();
}

float Camera::OrthographicWidth(Vector2 screenPixels) const {
    return screenPixels.y > 0 ? OrthographicHeight() * screenPixels.x / screenPixels.y : 0.0f;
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
                         f.Field("clearToSky", &platform::Camera::clearToSky),
                         f.Field("orthographic", &platform::Camera::orthographic),
                         f.Field("orthographicSize", &platform::Camera::orthographicSize),
                         f.Field("viewport", &platform::Camera::viewport),
                         f.Field("hiddenLayers", &platform::Camera::hiddenLayers));
