/*
 * Shows text at a point of the world by projecting that point through a camera and moving the
 * label's RectTransform there. Place() does the work: CanvasPoint turns the world point into
 * canvas units, and AnchoredPositionFor turns those into an offset from the anchors. Draw() builds
 * a label on a shared overlay canvas and places it at once; OnUpdate removes it in a later frame.
 */
#include "platform/render/WorldLabel.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/UiSystem.h"

#include <utility>

namespace platform {
namespace {

constexpr int DEBUG_LABELS_ORDER = 1000;  ///< above every screen and popup

constexpr const char* DEBUG_LABELS = "DebugLabels";

// The overlay of debug labels, found by name: it belongs to whichever engine runs now.
Canvas* DebugCanvas() {
    // An object already marked destroyed is passed over and a new overlay is made; the same
    // happens when the object found has no Canvas.
    if (GameObject* found = GameObject::Find(DEBUG_LABELS); found && !found->IsDestroyed())
        if (auto* canvas = found->GetComponent<Canvas>()) return canvas;
    GameObject* overlay = GameObject::Create(DEBUG_LABELS);
    auto* canvas = overlay->AddComponent<Canvas>();
    canvas->sortingOrder = DEBUG_LABELS_ORDER;
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    DontDestroyOnLoad(*overlay);
    return canvas;
}

}  // namespace

WorldLabel* WorldLabel::Draw(std::string text, Vector3 world, Color color, const Style& style) {
    if (!Camera::Main()) return nullptr;
    Canvas* canvas = DebugCanvas();
    GameObject* object = GameObject::Create("Label", &canvas->transform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->sizeDelta = style.size;
    auto* label = object->AddComponent<Text>();
    label->SetText(std::move(text));
    label->color = color;
    label->font = style.font;
    label->fontSize = style.fontSize;
    label->fontStyle = style.fontStyle;
    label->alignment = style.alignment;
    label->raycastTarget = false;
    auto* pinned = object->AddComponent<WorldLabel>();
    pinned->worldPosition = world;
    pinned->oneFrame = true;
    pinned->madeInFrame = Time::FrameCount();
    // Place() looks up the RectTransform and Text and reads worldPosition, so it comes after they
    // are set. The label then has its position before its first OnLateUpdate.
    pinned->Place();
    return pinned;
}

Vector2 WorldLabel::ScreenPixels(const Canvas& canvas) {
    return ScreenPixels(canvas.gameObject().engine());
}

Vector2 WorldLabel::ScreenPixels(const Engine& engine) {
    if (UiSystem* ui = UiSystem::Of(engine)) return ui->screen().size();
    const UiSystem::Options screen;
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

std::optional<Vector2> WorldLabel::CanvasPoint(const Camera& camera, const Canvas& canvas,
                                               Vector3 world) {
    const Vector2 screen = ScreenPixels(canvas);
    const Vector3 seen = camera.WorldToScreenPoint(world, screen);
    // With a perspective camera a point behind the viewer would project to a mirrored place on the
    // screen. An orthographic camera has no such flip, so its points pass at any depth.
    if (seen.z <= 0 && !camera.orthographic) return std::nullopt;
    const float scale = canvas.ScaleFactorFor(screen);
    return Vector2{seen.x / scale, seen.y / scale};
}

Vector2 WorldLabel::AnchoredPositionFor(const RectTransform& rect, const Canvas& canvas,
                                        Vector2 point) {
    const Vector2 screen = ScreenPixels(canvas);
    const float scale = canvas.ScaleFactorFor(screen);
    const Vector2 units{screen.x / scale, screen.y / scale};
    // anchoredPosition is the pivot's offset from the anchors' reference point.
    const Vector2 anchor{rect.anchorMin.x + (rect.anchorMax.x - rect.anchorMin.x) * rect.pivot.x,
                         rect.anchorMin.y + (rect.anchorMax.y - rect.anchorMin.y) * rect.pivot.y};
    // On a 1600x1200 screen with scale 2 the canvas is 800x600 units. Anchors at {0.5, 0.5} stand
    // at (400, 300), so the point (500, 300) gives (100, 0); the anchors at {0, 0} that Draw()
    // sets give the point unchanged.
    return {point.x - anchor.x * units.x, point.y - anchor.y * units.y};
}

void WorldLabel::Place() {
    const Camera* viewer = camera ? camera : Camera::Main();
    const Canvas* canvas = Canvas::Of(gameObject());
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!viewer || !canvas || !rect) return;
    const auto point = CanvasPoint(*viewer, *canvas, worldPosition);
    // Only the Text is switched off, not the object, so this component keeps updating and can show
    // the label again.
    if (Text* label = gameObject().GetComponent<Text>()) label->SetEnabled(point.has_value());
    if (point) rect->anchoredPosition = AnchoredPositionFor(*rect, *canvas, *point);
}

void WorldLabel::OnEnable() {
    Place();
}

void WorldLabel::OnUpdate() {
    // A label made in frame 10 stays through the updates of frame 10 and goes at its first update
    // in frame 11.
    if (oneFrame && Time::FrameCount() > madeInFrame) GameObject::Destroy(&gameObject());
}

}  // namespace platform

KV_REGISTER_COMPONENT_AS(platform::WorldLabel, WorldLabel,
                         f.Field("worldPosition", &platform::WorldLabel::worldPosition),
                         f.Field("camera", &platform::WorldLabel::camera),
                         f.Field("oneFrame", &platform::WorldLabel::oneFrame));
