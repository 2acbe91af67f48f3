/*
 * Paints shapes into a float RGBA buffer and exports it as 8-bit PNG data. Fill is a gradient with
 * equal ends, so painting goes through FillVertical, which samples the shape at pixel centres and
 * passes the coverage to Blend. Later fills lie over earlier ones, so the order of calls decides
 * the picture.
 */
#include "tools/art/Canvas.h"

#include "tools/art/PngFile.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Korvane::Art {

Rgba Rgba::Hex(std::string_view hex) {
    auto channel = [&](size_t at) {
        return static_cast<float>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16)) / 255.0f;
    };
    // Other lengths give the default, opaque black. The check comes before channel cuts out
    // digits, which std::stoi would reject by throwing if they were not hex.
    if (hex.size() != 7 && hex.size() != 9) return {};
    return {channel(1), channel(3), channel(5), hex.size() == 9 ? channel(7) : 1.0f};
}

Canvas::Canvas(int width, int height)
    : w(width), h(height), pixels(static_cast<size_t>(width * height), Rgba{0, 0, 0, 0}) {}

void Canvas::Fill(const Shape& shape, Rgba color) {
    FillVertical(shape, color, color, 0, static_cast<float>(h));
}

void Canvas::FillVertical(const Shape& shape, Rgba top, Rgba bottom, float fromY, float toY) {
    for (int y = 0; y < h; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // An empty or reversed range gives t = 0, the top colour throughout, and avoids dividing
        // by zero.
        const float t = toY > fromY ? std::clamp((py - fromY) / (toY - fromY), 0.0f, 1.0f) : 0.0f;
        const Rgba color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                         top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
        for (int x = 0; x < w; ++x) {
            const float distance = shape({static_cast<float>(x) + 0.5f, py});
            // The shape returns a signed distance in pixels, negative inside. A centre exactly on
            // the edge gets coverage 0.5, and one 0.25 outside gets 0.25.
            const float coverage = std::clamp(0.5f - distance, 0.0f, 1.0f);
            if (coverage > 0) Blend(x, y, color, coverage);
        }
    }
}

void Canvas::Blend(int x, int y, Rgba color, float coverage) {
    Rgba& dst = pixels[static_cast<size_t>(y * w + x)];
    const float a = color.a * coverage;
    const float outA = a + dst.a * (1 - a);
    if (outA <= 0) return;
    // Straight-alpha "over": colours are weighted by alpha and divided by the result's alpha.
    // Half-transparent white over a clear pixel therefore stays white at alpha 0.5, without
    // darkening.
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    dst = {mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b), outA};
}

std::vector<uint8_t> Canvas::Bytes() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels.size() * 4);
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (const Rgba& p : pixels) {
        // Colour under a fully clear pixel is invisible; zero keeps the file small.
        const bool clear = byte(p.a) == 0;
        bytes.push_back(clear ? 0 : byte(p.r));
        bytes.push_back(clear ? 0 : byte(p.g));
        bytes.push_back(clear ? 0 : byte(p.b));
        bytes.push_back(byte(p.a));
    }
    return bytes;
}

bool Canvas::Save(const std::string& path) const {
    return WritePng(path, w, h, Bytes());
}

}  // namespace Korvane::Art
