#pragma once
// A perspective (or orthographic) view from its object: the renderer draws the scene once per
// enabled camera, in order of depth. Main() is the one the player looks through.
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/widgets/Rect.h"

#include <optional>
#include <vector>

namespace platform {

class CubeRenderTarget;
class GameObject;

class Camera : public Component {
public:
    float fieldOfView = 60;      ///< degrees, vertical
    float nearClipPlane = 0.3f;  ///< metres
    float farClipPlane = 1000;   ///< metres
    float depth = 0;             ///< lower draws first
    bool clearToSky = true;      ///< false: keeps what earlier cameras drew (overlays)
    bool orthographic = false;   ///< parallel projection: fieldOfView is not used
    float orthographicSize = 5;  ///< metres, half the view's height when orthographic
    /// A widget to draw into (a map inset in a screen): the camera then fills only that
    /// widget's screen rectangle, and only while the widget is shown. Null: the whole screen.
    GameObject* viewport = nullptr;
    /// Layers (0 to 31) whose objects this camera leaves out, such as a map's markers.
    std::vector<int> hiddenLayers;

    bool DrawsLayer(int layer) const;

    /// The pixels this camera draws into on a screen of that size (from the lower left), as
    /// the last layout placed its widget; nothing while the widget is hidden or has no area.
    std::optional<Rect> ScreenArea(Vector2 screenPixels) const;

    /// Where a world point lands on a screen of that size: x and y in pixels from the lower
    /// left, z its distance in metres in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenPixels) const;
    /// The view's height and width in metres at the camera (orthographic cameras).
    float OrthographicHeight() const { return 2 * orthographicSize; }
    float OrthographicWidth(Vector2 screenPixels) const;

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
