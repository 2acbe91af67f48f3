#pragma once
// Pictures as GL textures, loaded once by path (SDL_image) and kept until the renderer goes.
// A picture that does not load is logged once and remembered as missing.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Surface;

namespace platform {

struct GlTexture {
    unsigned id = 0;  ///< 0: none
    int width = 0;    ///< pixels
    int height = 0;   ///< pixels
};

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// A picture of the content ("ui/pictures/Coin.png") or of the data folder, or an absolute
    /// path; a texture with id 0 when it does not load.
    const GlTexture& Picture(std::string_view path);
    size_t size() const { return textures.size(); }

    /// Uploads a surface (any format) as an RGBA texture with linear filtering.
    static GlTexture Upload(SDL_Surface* surface);

private:
    std::unordered_map<std::string, GlTexture> textures;
};

}  // namespace platform
