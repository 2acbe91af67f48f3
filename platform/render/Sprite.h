#pragma once
// A part of a texture drawn as a flat picture: the rectangle of the texture it shows (pixels,
// lower-left origin), the pivot as a fraction of that rectangle, and how many pixels make one
// world unit. The texture is shared: sprites cut from one picture keep it alive.
#include "platform/engine/Vector2.h"
#include "platform/render/Picture.h"
#include "platform/widgets/Rect.h"

#include <memory>
#include <utility>

namespace platform {

class Sprite {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100;

    Sprite() = default;
    Sprite(std::shared_ptr<const Picture> picture, Rect pixels, Vector2 pivotFraction,
           float unitPixels = DEFAULT_PIXELS_PER_UNIT)
        : source(std::move(picture)),
          area(pixels),
          pivotAt(pivotFraction),
          perUnit(unitPixels > 0 ? unitPixels : DEFAULT_PIXELS_PER_UNIT) {}

    const std::shared_ptr<const Picture>& texture() const { return source; }
    const Rect& rect() const { return area; }
    Vector2 pivot() const { return pivotAt; }
    float pixelsPerUnit() const { return perUnit; }
    /// The sprite's size in world units.
    Vector2 size() const { return {area.width / perUnit, area.height / perUnit}; }

private:
    std::shared_ptr<const Picture> source;
    Rect area;
    Vector2 pivotAt;
    float perUnit = DEFAULT_PIXELS_PER_UNIT;
};

}  // namespace platform
