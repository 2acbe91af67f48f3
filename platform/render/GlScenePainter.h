#pragma once
// Draws the 3D scene once per enabled camera (lowest depth first): every enabled MeshRenderer
// lit by the sun and the ambient light, fogged by distance, and the sky (the sky material's
// vertical gradient, else the plain sky colour) behind them.
//
// On llvmpipe a frame costs what its fragments cost, so the opaque meshes go first, nearest
// first, without blending and without their hidden back faces, and the sky only fills what
// they left uncovered; see-through meshes follow in their own order, blended over both.
#include "platform/engine/Color.h"
#include "platform/render/GlMath.h"
#include "platform/render/GlMeshes.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/PrimitiveShape.h"
#include "platform/widgets/Rect.h"

#include <string>
#include <vector>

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
    /// Whether Draw() will write every pixel (a camera that clears to the sky is enabled), so
    /// the caller need not clear the colour first.
    static bool PaintsEveryPixel();
    /// Whether Draw() will draw through any camera at all.
    static bool HasCamera();

private:
    /// One mesh as the shaders see it, gathered before anything is drawn so it can be sorted.
    struct DrawItem {
        Mat4 model;
        float normalMatrix[9] = {};
        Color color;
        unsigned texture = 0;
        PrimitiveShape shape = PrimitiveShape::Box;
        float depth = 0;  ///< metres along the view to the object's parent (or itself)
        int winding = 0;  ///< 0: both sides drawn; else the outside's winding, GL_CW or GL_CCW
    };

    static int ProgramIndex(bool textured, bool smooth) {
        return (textured ? 2 : 0) + (smooth ? 1 : 0);
    }
    /// Draws and clears only inside `area` (pixels from the lower left) of the screen.
    static void UseArea(const Rect& area, Vector2 screen);
    void Clear(const Camera& camera);
    void Gather(const Camera& camera, float aspect);
    /// Whether a sphere lies wholly outside an orthographic camera's box (never for others).
    static bool OutsideParallelView(const Camera& camera, float aspect, Vector3 centre,
                                    float radius);
    void DrawSky(const Camera& camera, float aspect);
    void DrawItems(const std::vector<DrawItem>& items);
    /// The per-camera uniforms (view, light, fog) of one mesh program.
    void SetUpMeshProgram(GlProgram& program, const Camera& camera, float aspect);

    GlTextureCache& pictures;
    GlMeshes meshes;
    /// Flat and smooth shading, each in plain colour and colour times a picture.
    GlProgram meshPrograms[4];
    GlProgram skyProgram;
    unsigned skyVao = 0;
    unsigned skyVbo = 0;
    int lastMeshes = 0;
    std::vector<DrawItem> opaque;   ///< of the camera being drawn; kept to reuse the memory
    std::vector<DrawItem> blended;  ///< alpha below one or a picture: drawn in enabled order
};

}  // namespace platform
