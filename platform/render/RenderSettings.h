#pragma once
// The look of the running scene that is not an object: the sky, fog, ambient light and the
// sun. Scene code sets it when a scene starts; the renderer reads it every frame.
#include "platform/engine/Color.h"
#include "platform/engine/Vector3.h"

namespace platform {

class Material;

struct RenderSettings {
    Material* skybox = nullptr;           ///< a sky material; null: the plain skyColor
    Color skyColor{0.53f, 0.72f, 0.90f};  ///< clear colour when there is no sky material
    bool fog = true;
    Color fogColor{0.75f, 0.82f, 0.90f};
    float fogStartDistance = 60;  ///< metres from the camera
    float fogEndDistance = 400;   ///< metres; fully fogged beyond
    Color ambientLight{0.45f, 0.45f, 0.50f};
    Vector3 sunDirection{-0.4f, -1.0f, 0.5f};  ///< the direction the light travels
    Color sunColor{1.0f, 0.97f, 0.90f};

    /// The settings of the running program.
    static RenderSettings& Current();
    /// Back to the defaults above (a new scene).
    static void Reset();
};

}  // namespace platform
