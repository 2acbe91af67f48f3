#pragma once
// A UI label pinned to a point of the world: each frame it moves its RectTransform to where a
// camera sees the point (hidden while the point is behind the camera). Its object belongs
// under a canvas whose rectangle covers the screen. Draw() makes a label that lasts one
// frame, as debug labels are drawn: each frame that wants it draws it again.
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextAnchor.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class Camera;
class Canvas;
class Engine;
class RectTransform;

class WorldLabel : public Component {
public:
    struct Style {
        std::string font;   ///< empty: the default font
        int fontSize = 14;  ///< canvas units
        FontStyle fontStyle = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        Vector2 size{400, 60};  ///< the label's rectangle, canvas units
    };

    Vector3 worldPosition;
    Camera* camera = nullptr;  ///< null: Camera::Main()
    /// Removes its object in the first frame after the one it was made in.
    bool oneFrame = false;

    /// A one-frame label on the overlay canvas of debug labels (made when missing; it survives
    /// scene loads). Null when no camera is enabled.
    static WorldLabel* Draw(std::string text, Vector3 world, Color color, const Style& style);

    /// The point in the canvas's units (from its lower left) where the camera sees `world`;
    /// nothing when the point is behind the camera.
    static std::optional<Vector2> CanvasPoint(const Camera& camera, const Canvas& canvas,
                                              Vector3 world);
    /// `point` (canvas units from the lower left) as the rectangle's anchoredPosition, for a
    /// rectangle whose parent covers the canvas.
    static Vector2 AnchoredPositionFor(const RectTransform& rect, const Canvas& canvas,
                                       Vector2 point);
    /// The screen the canvas is laid out on, in pixels.
    static Vector2 ScreenPixels(const Canvas& canvas);
    /// The engine's UI screen in pixels; without a UI (headless) the default screen's size.
    static Vector2 ScreenPixels(const Engine& engine);

    void Place();
    void OnEnable() override;
    void OnUpdate() override;
    void OnLateUpdate() override { Place(); }

private:
    std::uint64_t madeInFrame = 0;  ///< the frame count when Draw() made it
};

}  // namespace platform
