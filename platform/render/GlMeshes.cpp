/*
 * Builds each primitive shape as a plain triangle list in memory and uploads it once into its own
 * vertex buffer. There are no index buffers, so corners shared by triangles are repeated. The
 * constructor records the attribute layout in each vertex array, which leaves drawing with just a
 * bind and a draw call. Creating, drawing and destroying the meshes all need the GL context to be
 * current.
 */
#include "platform/render/GlMeshes.h"

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/render/GlApi.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace platform {
namespace {

// Eight packed floats; the constructor's attribute offsets (0, 3 and 6 floats) depend on this
// order.
struct Vertex {
    float px, py, pz, nx, ny, nz, u, v;
};

using Vertices = std::vector<Vertex>;

// All three corners share one normal, which gives flat shading. The normal is not checked against
// the winding, so callers must keep the two in agreement.
void Triangle(Vertices& out, Vector3 a, Vector3 b, Vector3 c, Vector3 n, float ua, float va,
              float ub, float vb, float uc, float vc) {
    out.push_back({a.x, a.y, a.z, n.x, n.y, n.z, ua, va});
    out.push_back({b.x, b.y, b.z, n.x, n.y, n.z, ub, vb});
    out.push_back({c.x, c.y, c.z, n.x, n.y, n.z, uc, vc});
}

/// Corners counter-clockwise seen from outside; uv from (0,0) at a to (1,1) at c.
void Quad(Vertices& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // The corner order decides the normal as well as the winding: swapping two corners would turn
    // the face inwards in both. The fourth corner is assumed to lie in the plane of the other
    // three.
    const Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
    Triangle(out, a, b, c, n, 0, 0, 1, 0, 1, 1);
    Triangle(out, a, c, d, n, 0, 0, 1, 1, 0, 1);
}

Vertices Box() {
    Vertices v;
    const float h = 0.5f;
    Quad(v, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +z
    Quad(v, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // -z
    Quad(v, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +x
    Quad(v, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // -x
    Quad(v, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +y
    Quad(v, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // -y
    return v;
}

// One face at y = 0 with its normal along +y; there is no underside.
Vertices Plane() {
    Vertices v;
    Quad(v, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f});
    return v;
}

Vertices Cylinder() {
    constexpr int SEGMENTS = 24;
    Vertices v;
    const float h = 0.5f, r = 0.5f;
    for (int i = 0; i < SEGMENTS; ++i) {
        const float a0 = 2 * Quaternion::PI * static_cast<float>(i) / SEGMENTS;
        const float a1 = 2 * Quaternion::PI * static_cast<float>(i + 1) / SEGMENTS;
        const Vector3 p0{r * std::cos(a0), 0, r * std::sin(a0)};
        const Vector3 p1{r * std::cos(a1), 0, r * std::sin(a1)};
        // The last segment's u1 is 24/24 = 1 rather than wrapping to 0, which would squeeze the
        // whole texture backwards into that segment.
        const float u0 = static_cast<float>(i) / SEGMENTS,
                    u1 = static_cast<float>(i + 1) / SEGMENTS;
        // The radius is 0.5, so doubling a rim point gives a unit normal. Neighbouring segments
        // share these normals, so the side shades as round.
        const Vector3 n0 = p0 * 2.0f, n1 = p1 * 2.0f;
        const Vector3 b0{p0.x, -h, p0.z}, b1{p1.x, -h, p1.z}, t0{p0.x, h, p0.z}, t1{p1.x, h, p1.z};
        // b1 comes before b0 because a growing angle runs leftwards when seen from outside; this
        // keeps the side counter-clockwise.
        v.push_back({b1.x, b1.y, b1.z, n1.x, 0, n1.z, u1, 0});
        v.push_back({b0.x, b0.y, b0.z, n0.x, 0, n0.z, u0, 0});
        v.push_back({t0.x, t0.y, t0.z, n0.x, 0, n0.z, u0, 1});
        v.push_back({b1.x, b1.y, b1.z, n1.x, 0, n1.z, u1, 0});
        v.push_back({t0.x, t0.y, t0.z, n0.x, 0, n0.z, u0, 1});
        v.push_back({t1.x, t1.y, t1.z, n1.x, 0, n1.z, u1, 1});
        // The caps have their own flat normals, which keeps the rim a hard edge. Adding 0.5 to x
        // and z maps the disc into the 0..1 texture square.
        Triangle(v, {0, h, 0}, t1, t0, {0, 1, 0}, 0.5f, 0.5f, p1.x + 0.5f, p1.z + 0.5f, p0.x + 0.5f,
                 p0.z + 0.5f);
        Triangle(v, {0, -h, 0}, b0, b1, {0, -1, 0}, 0.5f, 0.5f, p0.x + 0.5f, p0.z + 0.5f,
                 p1.x + 0.5f, p1.z + 0.5f);
    }
    return v;
}

// A ramp rising from the -z edge to full height at +z. It has no -z face, since its height there
// is zero.
Vertices Wedge() {
    Vertices v;
    const float h = 0.5f;
    Quad(v, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // bottom
    Quad(v, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // far end, full height
    Quad(v, {h, -h, -h}, {-h, -h, -h}, {-h, h, h}, {h, h, h});    // the slope
    Triangle(v, {h, -h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0}, 0, 0, 1, 1, 1, 0);
    Triangle(v, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-1, 0, 0}, 0, 0, 1, 0, 1, 1);
    return v;
}

/// Latitude bands from pole to pole, each normal the point's own direction (smooth shading).
Vertices Sphere() {
    constexpr int BANDS = 12, SEGMENTS = 24;
    const float r = 0.5f;
    // A unit direction: band 0 is the +y pole, band 6 the equator and band 12 the -y pole. It
    // serves as the normal and, scaled by the radius, as the position.
    auto point = [](int band, int segment) {
        const float polar = Quaternion::PI * static_cast<float>(band) / BANDS;
        const float around = 2 * Quaternion::PI * static_cast<float>(segment) / SEGMENTS;
        return Vector3{std::sin(polar) * std::cos(around), std::cos(polar),
                       std::sin(polar) * std::sin(around)};
    };
    Vertices v;
    auto put = [&v, r](Vector3 n, int band, int segment) {
        v.push_back({n.x * r, n.y * r, n.z * r, n.x, n.y, n.z,
                     static_cast<float>(segment) / SEGMENTS, 1 - static_cast<float>(band) / BANDS});
    };
    for (int band = 0; band < BANDS; ++band) {
        for (int segment = 0; segment < SEGMENTS; ++segment) {
            // At the top pole a and b coincide, and at the bottom c and d do, so one triangle of
            // each pair there has practically no area and adds nothing visible.
            const Vector3 a = point(band, segment), b = point(band, segment + 1);
            const Vector3 c = point(band + 1, segment + 1), d = point(band + 1, segment);
            // Counter-clockwise seen from outside, as the other shapes.
            put(a, band, segment);
            put(b, band, segment + 1);
            put(c, band + 1, segment + 1);
            put(a, band, segment);
            put(c, band + 1, segment + 1);
            put(d, band + 1, segment);
        }
    }
    return v;
}

}  // namespace

GlMeshes::GlMeshes() {
    // The order must follow PrimitiveShape, whose value Draw uses as the index. The assertion
    // below checks the count alone, so reordered entries would still compile and draw the wrong
    // shape.
    const Vertices shapes[] = {Box(), Plane(), Cylinder(), Wedge(), Sphere()};
    static_assert(std::size(shapes) == PRIMITIVE_SHAPE_NAMES.size());
    for (size_t i = 0; i < meshes.size(); ++i) {
        Mesh& mesh = meshes[i];
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glBindVertexArray(mesh.vao);
        // Must be bound before the attribute pointers are set: each pointer call stores the
        // current buffer in the vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        // GL copies the data, so the vectors may go when the constructor ends.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shapes[i].size() * sizeof(Vertex)),
                     shapes[i].data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
        mesh.vertexCount = static_cast<int>(shapes[i].size());
    }
    // Unbinding keeps later attribute calls from altering the last mesh.
    glBindVertexArray(0);
}

GlMeshes::~GlMeshes() {
    for (Mesh& mesh : meshes) {
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteVertexArrays(1, &mesh.vao);
    }
}

void GlMeshes::Draw(PrimitiveShape shape) const {
    // The modulo keeps the index in range: with five shapes, a value of 7 draws shape 2.
    const Mesh& mesh = meshes[static_cast<size_t>(shape) % meshes.size()];
    glBindVertexArray(mesh.vao);
    glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
}

void MakeUnitSquare(unsigned& vao, unsigned& vbo) {
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The size is that of the whole array, 12 floats or 48 bytes; through a pointer, sizeof would
    // give the pointer's size.
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

}  // namespace platform
