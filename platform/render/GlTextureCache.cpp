/*
 * Finds a picture on disk, decodes it and uploads it, then answers later requests for the same
 * path string from the map. Upload touches no cache state, so the text cache uses it for its own
 * pieces, and whoever receives the texture must delete it.
 */
#include "platform/render/GlTextureCache.h"

#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"
#include "platform/render/GlApi.h"

#include <SDL.h>
#include <SDL_image.h>

namespace platform {
namespace {

std::filesystem::path Locate(std::string_view path) {
    const std::filesystem::path given(path);
    if (given.is_absolute()) return given;
    const auto content = DataFolder::ContentRoot() / given;
    if (std::filesystem::exists(content)) return content;
    // Not checked for existence: a file found nowhere shows up as a failed load in Picture.
    return DataFolder::File(std::string(path));
}

}  // namespace

GlTextureCache::~GlTextureCache() {
    for (auto& [path, texture] : textures)
        if (texture.id) glDeleteTextures(1, &texture.id);
}

const GlTexture& GlTextureCache::Picture(std::string_view path) {
    const std::string key(path);
    if (auto found = textures.find(key); found != textures.end()) return found->second;
    // Inserted before loading, so a failure leaves id 0 behind as the remembered answer.
    GlTexture& texture = textures[key];
    const auto file = Locate(path);
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    if (!surface) {
        Log::Error("picture {}: {}", file.string(), IMG_GetError());
        return texture;
    }
    texture = Upload(surface);
    SDL_FreeSurface(surface);
    return texture;
}

GlTexture GlTextureCache::Upload(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return {};
    GlTexture texture{0, rgba->w, rgba->h};
    glGenTextures(1, &texture.id);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL's pitch is in bytes and may include padding, while GL counts pixels of four bytes. It is
    // set back to 0 below because the setting would otherwise skew later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    SDL_FreeSurface(rgba);
    return texture;
}

}  // namespace platform
