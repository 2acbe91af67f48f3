#pragma once
// A perspective view from its object: the renderer draws the scene once per enabled camera, in
// order of depth. Main() is the one the player looks through.
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

#include <vector>

namespace platform {

class CubeRenderTarget;

class Camera : public Component {
public:
    float fieldOfView = 60;      ///< degrees, vertical
    float nearClipPlane = 0.3f;  ///< metres
    float farClipPlane = 1000;   ///< metres
    float depth = 0;             ///< lower draws first
    bool clearToSky = true;      ///< false: keeps what earlier cameras drew (overlays)

    /// The enabled camera on an object tagged "MainCamera", else the first enabled one; null
    /// when none is enabled.
    static Camera* Main();
    /// Every enabled camera, lowest depth first.
    static std::vector<Camera*> AllEnabled();

    /// Asks the renderer to draw this camera's surroundings into the six faces of `target`
    /// before the next frame is presented.
    void RenderToCubemap(CubeRenderTarget& target);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
