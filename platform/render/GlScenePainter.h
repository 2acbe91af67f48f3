#pragma once
// Draws the 3D scene once per enabled camera (lowest depth first): the sky (the sky
// material's vertical gradient, else the plain sky colour), then every enabled MeshRenderer
// lit by the sun and the ambient light, fogged by distance.
#include "platform/render/GlMeshes.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlTextureCache.h"

#include <string>

namespace platform {

class Camera;

class GlScenePainter {
public:
    /// Needs a current GL context; `error` set when the shaders do not build.
    GlScenePainter(GlTextureCache& pictures, std::string& error);
    ~GlScenePainter();
    GlScenePainter(const GlScenePainter&) = delete;
    GlScenePainter& operator=(const GlScenePainter&) = delete;

    /// Returns how many cameras drew; with none the caller clears the frame itself.
    int Draw(int width, int height);
    int meshesDrawn() const { return lastMeshes; }

private:
    void DrawSky(const Camera& camera, float aspect);
    void DrawMeshes(const Camera& camera, float aspect);
    /// The per-camera uniforms (view, light, fog) of one mesh program.
    void SetUpMeshProgram(GlProgram& program, const Camera& camera, float aspect);

    GlTextureCache& pictures;
    GlMeshes meshes;
    /// Plain colour, and colour times a picture.
    GlProgram meshPrograms[2];
    GlProgram skyProgram;
    unsigned skyVao = 0;
    unsigned skyVbo = 0;
    int lastMeshes = 0;
};

}  // namespace platform
