#pragma once
// A picture in memory: 32-bit ARGB pixels (0xAARRGGBB), the top row first as in a PNG file.
// What a frame read back from the renderer, a solid-colour texture or a sprite's texture holds.
#include "platform/engine/Color.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

class Picture {
public:
    Picture() = default;
    /// Transparent black; negative sizes make an empty picture.
    Picture(int widthPixels, int heightPixels);
    Picture(int widthPixels, int heightPixels, Color fill);

    int width() const { return w; }
    int height() const { return h; }
    bool empty() const { return pixels.empty(); }

    /// Row 0 is the top row. Outside the picture: nothing is written, Clear() is read.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    std::uint32_t GetArgb(int x, int y) const;
    void SetArgb(int x, int y, std::uint32_t argb);
    const std::vector<std::uint32_t>& argb() const { return pixels; }

    static std::uint32_t ToArgb(Color color);
    static Color FromArgb(std::uint32_t argb);

    /// Writes the picture as a PNG (creating the folder); false, logged, for an empty picture
    /// or a file that cannot be written.
    bool SavePng(const std::filesystem::path& path) const;

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    size_t At(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    }

    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> pixels;
};

}  // namespace platform
