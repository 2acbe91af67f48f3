#pragma once
// The unit meshes of the primitive shapes (each fits the box -0.5..0.5), uploaded once; a
// MeshRenderer's size and its object's transform scale them.
#include "platform/render/PrimitiveShape.h"

#include <array>

namespace platform {

class GlMeshes {
public:
    GlMeshes();
    ~GlMeshes();
    GlMeshes(const GlMeshes&) = delete;
    GlMeshes& operator=(const GlMeshes&) = delete;

    /// Binds the shape's vertex array and draws it.
    void Draw(PrimitiveShape shape) const;

private:
    struct Mesh {
        unsigned vao = 0;
        unsigned vbo = 0;
        int vertexCount = 0;
    };
    std::array<Mesh, PRIMITIVE_SHAPE_NAMES.size()> meshes{};
};

/// Creates the vertex array of the unit square (0..1, two triangles, 2D positions at attribute
/// 0) that full-screen and widget quads are drawn with; the caller deletes both.
void MakeUnitSquare(unsigned& vao, unsigned& vbo);

}  // namespace platform
