/*
 * Holds pixels as packed words and converts to float colours only at the edges. GetPixel and
 * SetPixel go through the Argb pair, where bounds are checked, so a stray coordinate never reaches
 * the vector. SavePng lends the same words to SDL without copying them.
 */
#include "platform/render/Picture.h"

#include "platform/engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Clamps before scaling so that a bright colour cannot spill into the neighbouring byte; 0.5 gives
// 127.5, rounded to 128.
std::uint32_t Channel(float value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

float Unit(std::uint32_t argb, int shift) {
    return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f;
}

}  // namespace

Picture::Picture(int widthPixels, int heightPixels) : Picture(widthPixels, heightPixels, {}) {}

Picture::Picture(int widthPixels, int heightPixels, Color fill) {
    // Returning early leaves both sizes at 0, so Inside rejects every coordinate and the vector's
    // length still equals width times height.
    if (widthPixels <= 0 || heightPixels <= 0) return;
    w = widthPixels;
    h = heightPixels;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), ToArgb(fill));
}

Color Picture::GetPixel(int x, int y) const {
    return FromArgb(GetArgb(x, y));
}

void Picture::SetPixel(int x, int y, Color color) {
    SetArgb(x, y, ToArgb(color));
}

std::uint32_t Picture::GetArgb(int x, int y) const {
    return Inside(x, y) ? pixels[At(x, y)] : 0u;
}

void Picture::SetArgb(int x, int y, std::uint32_t argb) {
    if (Inside(x, y)) pixels[At(x, y)] = argb;
}

std::uint32_t Picture::ToArgb(Color color) {
    return Channel(color.a) << 24 | Channel(color.r) << 16 | Channel(color.g) << 8 |
           Channel(color.b);
}

Color Picture::FromArgb(std::uint32_t argb) {
    return {Unit(argb, 16), Unit(argb, 8), Unit(argb, 0), Unit(argb, 24)};
}

bool Picture::SavePng(const std::filesystem::path& path) const {
    if (empty()) {
        Log::Error("picture {}: nothing to write (an empty picture)", path.string());
        return false;
    }
    // ARGB8888 is SDL's name for 0xAARRGGBB words, whatever the byte order.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(pixels.data()), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error("picture {}: {}", path.string(), SDL_GetError());
        return false;
    }
    // A folder that cannot be created is not reported here: the write below then fails and logs
    // the reason.
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    const bool saved = IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (!saved) Log::Error("picture {}: {}", path.string(), IMG_GetError());
    // Frees only the surface header; the pixels belong to this picture, which must stay unchanged
    // until the write is over.
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace platform
