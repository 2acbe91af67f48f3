#pragma once
// A picture being painted: straight-alpha RGBA pixels, filled shape by shape with an
// anti-aliased edge, written out as PNG.
#include "tools/art/Shapes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Art {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;  ///< 0..1 each

    /// "#RRGGBB" or "#RRGGBBAA".
    static Rgba Hex(std::string_view hex);
    Rgba WithAlpha(float alpha) const { return {r, g, b, a * alpha}; }
};

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return w; }
    int height() const { return h; }

    void Fill(const Shape& shape, Rgba color);
    /// Fills with `top` at y = fromY blending to `bottom` at y = toY (pixels).
    void FillVertical(const Shape& shape, Rgba top, Rgba bottom, float fromY, float toY);

    /// 8-bit RGBA rows, top row first.
    std::vector<uint8_t> Bytes() const;
    /// Writes the picture as PNG; false when the file cannot be written.
    bool Save(const std::string& path) const;

private:
    void Blend(int x, int y, Rgba color, float coverage);

    int w;
    int h;
    std::vector<Rgba> pixels;
};

}  // namespace Korvane::Art
