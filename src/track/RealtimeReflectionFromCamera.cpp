/*
 * Requests a new cube map from the object's camera on each update. The steps build on each other:
 * OnCreate names and sizes the target, OnStart finds the camera, and OnUpdate needs both.
 */
#include "track/RealtimeReflectionFromCamera.h"

#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/Camera.h"

namespace Korvane {

void RealtimeReflectionFromCamera::OnCreate() {
    rt.name = rtName;
    // A size of zero or less becomes 1, so the target has at least one pixel per side.
    rt.size = rtSize > 0 ? rtSize : 1;
}

void RealtimeReflectionFromCamera::OnStart() {
    reflectionCamera = GetComponent<platform::Camera>();
    if (!reflectionCamera)
        platform::Log::Error("{}: no camera on the object; the reflection stays as it is",
                             gameObject().name);
}

void RealtimeReflectionFromCamera::OnUpdate() {
    KV_PROFILE_SCOPE("RealtimeReflectionFromCamera::OnUpdate");
    // Without a camera the update does nothing; the error was logged once in OnStart, not every
    // frame.
    if (reflectionCamera) reflectionCamera->RenderToCubemap(rt);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::RealtimeReflectionFromCamera, RealtimeReflectionFromCamera,
                         f.Field("rtName", &Korvane::RealtimeReflectionFromCamera::rtName),
                         f.Field("rtSize", &Korvane::RealtimeReflectionFromCamera::rtSize));
