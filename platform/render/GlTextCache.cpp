/*
 * Opens fonts and renders text pieces into white textures, looking both up by key before doing any
 * work. Measure, LineHeight and Piece go through Font, so a piece is measured and drawn with the
 * same size, style and hinting. Piece stamps entries with the frame counter that EndFrame
 * advances, and EndFrame frees those whose stamp has grown old. The textures belong to this cache,
 * so deleting them needs the GL context still current.
 */
#include "platform/render/GlTextCache.h"

#include "platform/engine/Log.h"
#include "platform/render/GlApi.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <set>

namespace platform {

GlTextCache::GlTextCache() {
    ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ready) Log::Error("text: {}", TTF_GetError());
}

GlTextCache::~GlTextCache() {
    for (auto& [key, cached] : pieces)
        if (cached.texture.id) glDeleteTextures(1, &cached.texture.id);
    for (auto& [key, font] : fonts)
        if (font) TTF_CloseFont(font);
}

TTF_Font* GlTextCache::Font(const FontKey& key) {
    if (auto found = fonts.find(key); found != fonts.end()) return found->second;
    // The null entry is stored before the open is tried, so a key that fails returns null
    // afterwards without going back to the disk.
    TTF_Font*& font = fonts[key];
    if (!ready || key.pixels <= 0) return font;
    font = TTF_OpenFont(key.file.string().c_str(), key.pixels);
    if (!font) {
        // Shared by all sizes and styles: a bad file asked for at three sizes fails three times
        // but is logged once.
        static std::set<std::filesystem::path> reported;
        if (reported.insert(key.file).second)
            Log::Error("font {}: {}", key.file.string(), TTF_GetError());
        return font;
    }
    int style = TTF_STYLE_NORMAL;
    const std::string faceStyle = TTF_FontFaceStyleName(font) ? TTF_FontFaceStyleName(font) : "";
    if (key.bold && faceStyle.find("Bold") == std::string::npos) style |= TTF_STYLE_BOLD;
    if (key.italic && faceStyle.find("Oblique") == std::string::npos &&
        faceStyle.find("Italic") == std::string::npos)
        style |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(font, style);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return font;
}

float GlTextCache::Measure(const FontKey& key, std::string_view text) {
    TTF_Font* font = Font(key);
    if (!font || text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

float GlTextCache::LineHeight(const FontKey& key) {
    TTF_Font* font = Font(key);
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(key.pixels);
}

const GlTexture& GlTextCache::Piece(const FontKey& key, std::string_view text) {
    auto found = pieces.find(std::make_tuple(key, std::string(text)));
    if (found == pieces.end()) {
        Cached cached;
        if (TTF_Font* font = Font(key); font && !text.empty()) {
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, std::string(text).c_str(),
                                                          SDL_Color{255, 255, 255, 255});
            if (surface) {
                cached.texture = GlTextureCache::Upload(surface);
                glBindTexture(GL_TEXTURE_2D, cached.texture.id);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                SDL_FreeSurface(surface);
            }
        }
        // Stored even when nothing was rendered, so an empty or failed piece is not tried again
        // until it is dropped.
        found = pieces.emplace(std::make_tuple(key, std::string(text)), cached).first;
    }
    found->second.lastUsed = frame;
    return found->second.texture;
}

void GlTextCache::EndFrame(unsigned frames) {
    ++frame;
    // The sweep runs every 120th frame: with the default 600, a piece last used in frame 1 is 599
    // old at frame 600 and stays, then goes at frame 720.
    if (frame % 120 != 0) return;
    for (auto it = pieces.begin(); it != pieces.end();) {
        if (frame - it->second.lastUsed > frames) {
            if (it->second.texture.id) glDeleteTextures(1, &it->second.texture.id);
            it = pieces.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
