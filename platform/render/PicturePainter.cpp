/*
 * Composes pictures on the CPU. Load and DrawText both obtain an SDL surface, turn it into a
 * Picture through FromSurface and free the surface. Draw then maps each target pixel back to its
 * nearest source pixel and mixes the two with Blend. Text therefore follows the same path as an
 * image: it is rendered to a picture of its own, fitted to the area and passed to Draw.
 */
#include "platform/render/PicturePainter.h"

#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/render/UiTheme.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {
namespace {

// The content folder wins over the data folder when both have the file. The last path is returned
// without an existence check, so a missing file shows up when the caller opens it.
std::filesystem::path Locate(std::string_view path) {
    const std::filesystem::path given(path);
    if (given.is_absolute()) return given;
    const auto content = DataFolder::ContentRoot() / given;
    if (std::filesystem::exists(content)) return content;
    return DataFolder::File(std::string(path));
}

// An ARGB copy of a surface, top row first.
Picture FromSurface(SDL_Surface* surface) {
    // Conversion gives one 32-bit word per pixel whatever the file's format. The copy is freed
    // here, while the surface passed in stays the caller's.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return {};
    Picture picture(argb->w, argb->h);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are found by pitch, in bytes, because SDL may pad a row beyond its width times 4.
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            picture.SetArgb(x, y, row[x]);
    }
    SDL_FreeSurface(argb);
    return picture;
}

// Source-over mixing of colours that are not premultiplied, in integers. Half red 0x80FF0000 over
// opaque blue 0xFF0000FF: alpha 128 leaves 127 for the blue, the result is opaque, red is 255 *
// 128 / 255 = 128 and blue 127, so 0xFF80007F.
std::uint32_t Blend(std::uint32_t under, std::uint32_t over) {
    const std::uint32_t alpha = over >> 24;
    if (alpha == 255) return over;
    if (alpha == 0) return under;
    const std::uint32_t underAlpha = under >> 24;
    const std::uint32_t outAlpha = alpha + underAlpha * (255 - alpha) / 255;
    auto channel = [&](int shift) {
        const std::uint32_t a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
        const std::uint32_t mixed = (a * alpha + b * underAlpha * (255 - alpha) / 255) /
                                    std::max<std::uint32_t>(outAlpha, 1);
        // Truncation in outAlpha can push a channel too high: white at alpha 1 over white at alpha
        // 1 gives outAlpha 1 and a mix of 255 + 254 = 509, which would run into the next channel
        // without the cap.
        return std::min<std::uint32_t>(mixed, 255) << shift;
    };
    return (outAlpha << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace

Picture PicturePainter::Load(std::string_view path) {
    const std::filesystem::path file = Locate(path);
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    if (!surface) {
        Log::Error("picture {}: {}", file.string(), IMG_GetError());
        return {};
    }
    Picture picture = FromSurface(surface);
    SDL_FreeSurface(surface);
    return picture;
}

void PicturePainter::Draw(Picture& target, const Picture& source, Rect area) {
    if (source.empty() || area.width <= 0 || area.height <= 0) return;
    // Rounding outwards visits every pixel the area touches; the loops then clip that range to the
    // target.
    const int left = static_cast<int>(std::floor(area.x));
    const int top = static_cast<int>(std::floor(area.y));
    const int right = static_cast<int>(std::ceil(area.x + area.width));
    const int bottom = static_cast<int>(std::ceil(area.y + area.height));
    for (int y = std::max(top, 0); y < std::min(bottom, target.height()); ++y) {
        const float v = (static_cast<float>(y) + 0.5f - area.y) / area.height;
        const int sy = std::clamp(static_cast<int>(v * static_cast<float>(source.height())), 0,
                                  source.height() - 1);
        for (int x = std::max(left, 0); x < std::min(right, target.width()); ++x) {
            // Samples at the pixel's centre. With area.x 10, width 4 and a source 2 wide, pixel 10
            // gives u 0.125 and column 0, pixel 12 gives 0.625 and column 1. The clamp covers
            // border pixels whose centre lies just outside a fractional area.
            const float u = (static_cast<float>(x) + 0.5f - area.x) / area.width;
            const int sx = std::clamp(static_cast<int>(u * static_cast<float>(source.width())), 0,
                                      source.width() - 1);
            target.SetArgb(x, y, Blend(target.GetArgb(x, y), source.GetArgb(sx, sy)));
        }
    }
}

void PicturePainter::DrawText(Picture& target, std::string_view text, std::string_view font,
                              int pixels, Rect area, Color color) {
    if (text.empty() || pixels <= 0) return;
    // SDL_ttf is started by the first text drawn and stays initialised for later calls.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error("text: {}", TTF_GetError());
        return;
    }
    const std::filesystem::path file = UiTheme::Current().FontFile(font);
    TTF_Font* face = TTF_OpenFont(file.string().c_str(), pixels);
    if (!face) {
        Log::Error("font {}: {}", file.string(), TTF_GetError());
        return;
    }
    const std::uint32_t argb = Picture::ToArgb(color);
    const SDL_Color sdlColor{static_cast<Uint8>((argb >> 16) & 0xFF),
                             static_cast<Uint8>((argb >> 8) & 0xFF),
                             static_cast<Uint8>(argb & 0xFF), static_cast<Uint8>(argb >> 24)};
    SDL_Surface* line = TTF_RenderUTF8_Blended(face, std::string(text).c_str(), sdlColor);
    // The rendered surface does not depend on the font, so the font can be closed before the
    // result is checked.
    TTF_CloseFont(face);
    if (!line) {
        Log::Error("text: {}", TTF_GetError());
        return;
    }
    const Picture drawn = FromSurface(line);
    SDL_FreeSurface(line);
    // Too wide a line is scaled down to the area's width, keeping its shape.
    const float scale =
        std::min(1.0f, area.width / std::max(1.0f, static_cast<float>(drawn.width())));
    const float width = static_cast<float>(drawn.width()) * scale;
    const float height = static_cast<float>(drawn.height()) * scale;
    Draw(target, drawn,
         {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height});
}

}  // namespace platform
