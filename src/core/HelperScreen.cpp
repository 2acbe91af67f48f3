// The screen and picture operations of Helper: capture and save, sprites and solid textures,
// render bounds, placing things where the camera sees a world point, debug labels, and fitting
// an object to an orthographic view.
#include "core/Helper.h"

#include "platform/engine/DataFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>

namespace Korvane {
namespace {

using platform::Vector2;
using platform::Vector3;

// One component of a file name: a character that could separate folders (or confuse another
// file system) becomes "_", and no ".." survives.
std::string SafeNamePart(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    for (const char c : text) {
        // The test works on bytes, so a UTF-8 character of several bytes turns into as many
        // underscores.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        safe += plain ? c : '_';
        // Checked after each append, so longer runs of dots are broken up too: "..." goes through
        // "_." and "_.." and ends as "__.".
        if (safe.size() >= 2 && safe.compare(safe.size() - 2, 2, "..") == 0)
            safe[safe.size() - 2] = '_';
    }
    return safe;
}

// ':' separates drives and streams elsewhere and is refused by FAT storage and share targets.
std::string LocalTimeName(std::chrono::system_clock::time_point when) {
    // Whole seconds only: two pictures saved within the same second with the same postfix and
    // extension get the same name.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // localtime_r fills the caller's own struct, where localtime would return a buffer shared by
    // the whole process.
    localtime_r(&seconds, &local);
    // The format gives 19 characters for a four-digit year, so 32 leaves room for the terminator.
    char text[32];
    std::strftime(text, sizeof text, "%d-%m-%Y_%H-%M-%S", &local);
    return text;
}

// The unscaled size of the object's mesh along one axis (0 x, 1 y), or 0.
float MeshExtent(const platform::Transform& transform, int axis) {
    // This is the mesh's own size, before any scale of the transform. A missing mesh and a flat
    // one both give 0, and FitToView refuses both in the same way.
    const auto* mesh = transform.gameObject().GetComponent<platform::MeshRenderer>();
    if (!mesh) return 0;
    return std::fabs(axis == 0 ? mesh->size.x : mesh->size.y);
}

// Shared body of Width and Height. It replaces the local scale on one axis instead of multiplying
// it, so repeated calls give the same result. A view 10 units wide, a mesh 2 units wide and a
// multiplier of 0.5 give a scale of 2.5. A parent's scale is not taken into account, so the fit is
// exact only where the parents are unscaled on that axis.
bool FitToView(platform::Transform& transform, float multiplier, int axis) {
    const platform::Camera* camera = platform::Camera::Main();
    if (!camera || !camera->orthographic) {
        platform::Log::Error("{}: no orthographic main camera to fit to",
                             transform.gameObject().name);
        return false;
    }
    const float extent = MeshExtent(transform, axis);
    // Must come before the division by extent below; the scale has not been touched when this
    // returns.
    if (extent <= 0) {
        platform::Log::Error("{}: no mesh with a size to fit", transform.gameObject().name);
        return false;
    }
    const Vector2 screen = platform::WorldLabel::ScreenPixels(camera->gameObject().engine());
    // The view's width depends on the shape of the screen, so it needs the pixel size; the height
    // follows from the camera alone.
    const float view = axis == 0 ? camera->OrthographicWidth(screen) : camera->OrthographicHeight();
    (axis == 0 ? transform.localScale.x : transform.localScale.y) = view / extent * multiplier;
    return true;
}

}  // namespace

platform::Picture Helper::CaptureScreenShot() {
    platform::Renderer* renderer = platform::Renderer::Current();
    if (!renderer) {
        platform::Log::Error("screen capture: no renderer is installed");
        return {};
    }
    return renderer->ReadFrame();
}

std::optional<std::filesystem::path> Helper::Save_Screenshot(const platform::Picture& picture,
                                                             std::string_view postFixName,
                                                             std::string_view extension) {
    // Takes the current time; the overload below accepts any time, which makes the file name
    // predictable for a caller that needs it.
    return Save_Screenshot(picture, postFixName, extension, std::chrono::system_clock::now());
}

std::optional<std::filesystem::path> Helper::Save_Screenshot(
    const platform::Picture& picture, std::string_view postFixName, std::string_view extension,
    std::chrono::system_clock::time_point when) {
    // Nothing puts a dot before the extension, so it has to bring its own: "shot" and ".png" end
    // the name in "_shot.png". Both texts are cleaned before they are joined, so neither can add a
    // folder separator to the path.
    const std::string name = fmt::format("{}_{}{}", LocalTimeName(when), SafeNamePart(postFixName),
                                         SafeNamePart(extension));
    const std::filesystem::path path = platform::DataFolder::Path() / name;
    // The order matters: the folder is ensured before the picture is written, and if that fails no
    // write is attempted.
    if (!platform::DataFolder::Ensure() || !picture.SavePng(path)) return std::nullopt;
    return path;
}

platform::Sprite Helper::CreateSpriteOutOfTexture(
    std::shared_ptr<const platform::Picture> texture) {
    // The size has to be read before the next statement moves the texture away. A null texture
    // gives an empty rectangle.
    const platform::Rect whole{0, 0, texture ? static_cast<float>(texture->width()) : 0.0f,
                               texture ? static_cast<float>(texture->height()) : 0.0f};
    return platform::Sprite(std::move(texture), whole, {0, 0},
                            platform::Sprite::DEFAULT_PIXELS_PER_UNIT);
}

platform::Picture Helper::MakeTex(int width, int height, platform::Color color) {
    return platform::Picture(width, height, color);
}

platform::Bounds Helper::GetRenderBounds(const platform::GameObject& object) {
    const auto renderers = object.GetComponentsInChildren<platform::MeshRenderer>();
    if (renderers.empty()) {
        // Minimum and maximum are the same point, so the box has a position but no size.
        const Vector3 at = object.transform().position();
        return {at, at};
    }
    // Starts from a real renderer's box, so no point outside the renderers can widen the union.
    // The loop visits this first one again, which changes nothing.
    platform::Bounds all = renderers.front()->bounds();
    for (const platform::MeshRenderer* renderer : renderers) {
        const platform::Bounds b = renderer->bounds();
        all.Encapsulate(b.min);
        all.Encapsulate(b.max);
    }
    return all;
}

Vector2 Helper::WorldToScreenWithScale(const platform::Camera& camera,
                                       const platform::Canvas& canvas, Vector3 world) {
    // The same pixel size must feed both the projection and the scale factor, or the point would
    // land in the wrong place. With a scale factor of 2, a point seen at pixel (800, 600) becomes
    // (400, 300) in canvas units. The depth in seen.z is dropped.
    const Vector2 screen = platform::WorldLabel::ScreenPixels(canvas);
    const Vector3 seen = camera.WorldToScreenPoint(world, screen);
    const float scale = canvas.ScaleFactorFor(screen);
    return {seen.x / scale, seen.y / scale};
}

Vector2 Helper::PlaceRectAtWorldPosition(platform::RectTransform& rect,
                                         const platform::Camera& camera,
                                         const platform::Canvas& canvas, Vector3 world) {
    // WorldToScreenWithScale gives a point from the canvas's lower left, while anchoredPosition
    // counts from the anchors; AnchoredPositionFor converts between the two. The position is set
    // once, so a moving target needs a call for each update.
    rect.anchoredPosition = platform::WorldLabel::AnchoredPositionFor(
        rect, canvas, WorldToScreenWithScale(camera, canvas, world));
    return rect.anchoredPosition;
}

platform::WorldLabel* Helper::DebugText(std::string text, Vector3 position, platform::Color color,
                                        int size) {
    // Works on a copy, so a size given for one label does not carry over into the shared style. A
    // size of 0 or below keeps the style's own.
    platform::WorldLabel::Style style = debugTextStyle;
    if (size > 0) style.fontSize = size;
    // A label with alpha 0 would be invisible, so that value is taken to mean that no colour was
    // chosen.
    if (color.a == 0) color = platform::Color::White();
    return platform::WorldLabel::Draw(std::move(text), position, color, style);
}

bool Helper::Width(platform::Transform& transform, float multiplier) {
    return FitToView(transform, multiplier, 0);
}

bool Helper::Height(platform::Transform& transform, float multiplier) {
    return FitToView(transform, multiplier, 1);
}

}  // namespace Korvane
