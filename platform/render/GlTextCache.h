#pragma once
// Fonts by file and pixel size, and rendered text pieces as textures (white, coloured by the
// shader, so one texture serves every colour), kept until the renderer goes. Pieces not used
// for a while are dropped so a changing counter does not grow the cache without end.
#include "platform/render/GlTextureCache.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace platform {

class GlTextCache {
public:
    GlTextCache();
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    struct FontKey {
        std::filesystem::path file;
        int pixels = 0;
        bool bold = false;    ///< synthesised when the file is not a bold face
        bool italic = false;  ///< synthesised likewise
        auto operator<=>(const FontKey&) const = default;
    };

    /// Null (logged once per file) when the font does not open.
    TTF_Font* Font(const FontKey& key);
    /// Pixels wide, 0 without a font.
    float Measure(const FontKey& key, std::string_view text);
    /// Line height in pixels.
    float LineHeight(const FontKey& key);
    /// The piece as a texture; id 0 when there is nothing to draw.
    const GlTexture& Piece(const FontKey& key, std::string_view text);

    /// Forgets pieces not drawn in the last `frames` frames; call once a frame.
    void EndFrame(unsigned frames = 600);
    size_t pieceCount() const { return pieces.size(); }

private:
    struct Cached {
        GlTexture texture;
        unsigned long long lastUsed = 0;
    };
    std::map<FontKey, TTF_Font*> fonts;
    std::map<std::tuple<FontKey, std::string>, Cached, std::less<>> pieces;
    unsigned long long frame = 0;
    bool ready = false;
};

}  // namespace platform
