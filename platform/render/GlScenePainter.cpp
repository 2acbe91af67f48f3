#include "platform/render/GlScenePainter.h"

#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlMath.h"
#include "platform/render/GlShaderSources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace platform {

GlScenePainter::GlScenePainter(GlTextureCache& textures, std::string& error) : pictures(textures) {
    for (int textured = 0; textured < 2; ++textured)
        for (int smooth = 0; smooth < 2; ++smooth) {
            const std::string switches = "#version 330 core\n#define TEXTURED " +
                                         std::to_string(textured) + "\n#define SMOOTH " +
                                         std::to_string(smooth) + "\n";
            if (!meshPrograms[ProgramIndex(textured != 0, smooth != 0)].Build(
                    switches + shaders::MESH_VERTEX_BODY, switches + shaders::MESH_FRAGMENT_BODY,
                    error))
                return;
        }
    if (!skyProgram.Build(shaders::SKY_VERTEX, shaders::SKY_FRAGMENT, error)) return;
    MakeUnitSquare(skyVao, skyVbo);
}

GlScenePainter::~GlScenePainter() {
    glDeleteBuffers(1, &skyVbo);
    glDeleteVertexArrays(1, &skyVao);
}

int GlScenePainter::Draw(int width, int height) {
    KV_PROFILE_SCOPE("GlScenePainter::Draw");
    const auto cameras = Camera::AllEnabled();
    const Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
    lastMeshes = 0;
    int drawn = 0;
    for (const Camera* camera : cameras) {
        if (!camera->gameObject().ActiveInHierarchy()) continue;
        const auto area = camera->ScreenArea(screen);
        if (!area) continue;
        const float aspect = area->width / std::max(area->height, 1.0f);
        UseArea(*area, screen);
        Clear(*camera);
        Gather(*camera, aspect);
        glActiveTexture(GL_TEXTURE0);
        for (GlProgram& program : meshPrograms)
            SetUpMeshProgram(program, *camera, aspect);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        // An opaque colour replaces what lies below it exactly: blending would only cost.
        glDisable(GL_BLEND);
        DrawItems(opaque);
        if (camera->clearToSky) DrawSky(*camera, aspect);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawItems(blended);
        ++drawn;
    }
    UseArea({0, 0, screen.x, screen.y}, screen);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    return drawn;
}

bool GlScenePainter::HasCamera() {
    for (const Camera* camera : Camera::AllEnabled())
        if (camera->gameObject().ActiveInHierarchy()) return true;
    return false;
}

bool GlScenePainter::PaintsEveryPixel() {
    for (const Camera* camera : Camera::AllEnabled())
        if (camera->clearToSky && !camera->viewport && camera->gameObject().ActiveInHierarchy())
            return true;
    return false;
}

void GlScenePainter::UseArea(const Rect& area, Vector2 screen) {
    const auto x = static_cast<GLint>(area.x), y = static_cast<GLint>(area.y);
    const auto w = static_cast<GLsizei>(area.width), h = static_cast<GLsizei>(area.height);
    glViewport(x, y, w, h);
    // Clears ignore the viewport: only the scissor keeps an inset's clear inside it.
    if (area.width < screen.x || area.height < screen.y) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

namespace {

/// The sky's colours at the top and at the horizon; equal when the sky is plain.
void SkyColors(Color& top, Color& horizon) {
    const RenderSettings& settings = RenderSettings::Current();
    top = horizon = settings.skyColor;
    if (settings.skybox) {
        top = settings.skybox->GetColor("_SkyTint", settings.skyColor);
        horizon = settings.skybox->GetColor("_GroundColor", top);
    }
}

bool IsPlain(Color top, Color horizon) {
    return top.r == horizon.r && top.g == horizon.g && top.b == horizon.b;
}

}  // namespace

void GlScenePainter::Clear(const Camera& camera) {
    Color top, horizon;
    SkyColors(top, horizon);
    if (!camera.clearToSky || !IsPlain(top, horizon)) {
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    }
    // A plain sky is the clear colour: none of its pixels needs a shader.
    glClearColor(top.r, top.g, top.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool GlScenePainter::OutsideParallelView(const Camera& camera, float aspect, Vector3 centre,
                                         float radius) {
    if (!camera.orthographic) return false;
    const Vector3 local =
        camera.transform().rotation().Inverse() * (centre - camera.transform().position());
    const float halfHeight = camera.orthographicSize, halfWidth = halfHeight * aspect;
    return std::fabs(local.x) > halfWidth + radius || std::fabs(local.y) > halfHeight + radius ||
           local.z + radius < camera.nearClipPlane || local.z - radius > camera.farClipPlane;
}

void GlScenePainter::Gather(const Camera& camera, float aspect) {
    opaque.clear();
    blended.clear();
    const Vector3 eye = camera.transform().position(), ahead = camera.transform().forward();
    for (MeshRenderer* renderer : MeshRenderer::AllEnabled()) {
        const GameObject& object = renderer->gameObject();
        if (!object.ActiveInHierarchy() || !camera.DrawsLayer(object.layer)) continue;
        const Transform& t = renderer->transform();
        const Quaternion rotation = t.rotation();
        const Vector3 scale = t.lossyScale();
        // A map's small parallel view sees a few metres of a road hundreds of metres long.
        if (OutsideParallelView(camera, aspect,
                                t.position() + rotation * Vector3::Scale(scale, renderer->center),
                                0.5f * Vector3::Scale(scale, renderer->size).Magnitude()))
            continue;
        DrawItem item;
        item.model = Mat4::Translation(t.position()) * Mat4::Rotation(rotation) *
                     Mat4::Scaling(scale) * Mat4::Translation(renderer->center) *
                     Mat4::Scaling(renderer->size);
        // Normals: rotation times the inverse of the combined scale (axis-aligned scales only).
        const Vector3 s{scale.x * renderer->size.x, scale.y * renderer->size.y,
                        scale.z * renderer->size.z};
        const Mat4 r = Mat4::Rotation(rotation);
        for (int col = 0; col < 3; ++col) {
            const float inv = 1.0f / ((col == 0 ? s.x : col == 1 ? s.y : s.z) + 1e-12f);
            for (int row = 0; row < 3; ++row)
                item.normalMatrix[col * 3 + row] = r.at(row, col) * inv;
        }
        Material* material = renderer->material();
        item.color = material ? material->color : renderer->color;
        const std::string& picture =
            !renderer->picture.empty() ? renderer->picture : (material ? material->picture : "");
        item.texture = picture.empty() ? 0 : pictures.Picture(picture).id;
        item.shape = renderer->shape;
        // A picture may have see-through texels, so it is blended like a colour below one.
        if (item.texture != 0 || item.color.a < 1) {
            blended.push_back(item);
            continue;
        }
        // Siblings share their parent's distance, so the stable sort keeps their order and a
        // marking on a deck wins the depth ties it won before.
        const Transform* group = t.parent() ? t.parent() : &t;
        item.depth = Vector3::Dot(group->position() - eye, ahead);
        // A closed shape's inside never shows. The view turns the world's winding over, and
        // so does a mirroring scale; a plane and a flattened shape show both sides.
        const float handed = s.x * s.y * s.z;
        if (item.shape != PrimitiveShape::Plane && handed != 0)
            item.winding = handed > 0 ? GL_CW : GL_CCW;
        opaque.push_back(item);
    }
    // Nearest first: what they hide then fails the depth test before it is shaded.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
}

void GlScenePainter::DrawItems(const std::vector<DrawItem>& items) {
    int bound = -1, winding = -1;
    for (const DrawItem& item : items) {
        const int which = ProgramIndex(item.texture != 0, item.shape == PrimitiveShape::Cylinder);
        GlProgram& program = meshPrograms[which];
        if (bound != which) {
            program.Use();
            bound = which;
        }
        if (winding != item.winding) {
            if (item.winding == 0) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
                glFrontFace(static_cast<GLenum>(item.winding));
            }
            winding = item.winding;
        }
        const Color& c = item.color;
        glUniformMatrix4fv(program.Uniform("uModel"), 1, GL_FALSE, item.model.data());
        glUniformMatrix3fv(program.Uniform("uNormalMatrix"), 1, GL_FALSE, item.normalMatrix);
        glUniform4f(program.Uniform("uColor"), c.r, c.g, c.b, c.a);
        if (item.texture) glBindTexture(GL_TEXTURE_2D, item.texture);
        meshes.Draw(item.shape);
        ++lastMeshes;
    }
}

void GlScenePainter::DrawSky(const Camera& camera, float aspect) {
    Color top, horizon;
    SkyColors(top, horizon);
    if (IsPlain(top, horizon)) return;  // Clear() painted it
    const Transform& t = camera.transform();
    const Vector3 forward = t.forward(), up = t.up(), right = t.right();
    // A parallel view looks the same way at every pixel.
    const float tanHalf =
        camera.orthographic ? 0.0f : std::tan(camera.fieldOfView * Quaternion::DEG_TO_RAD * 0.5f);
    // At the far end of the depth range, after the opaque meshes: only what they left
    // uncovered is shaded, and nothing of the sky stands in front of a mesh.
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    skyProgram.Use();
    glUniform3f(skyProgram.Uniform("uForward"), forward.x, forward.y, forward.z);
    glUniform3f(skyProgram.Uniform("uUp"), up.x, up.y, up.z);
    glUniform3f(skyProgram.Uniform("uRight"), right.x, right.y, right.z);
    glUniform2f(skyProgram.Uniform("uTanHalf"), tanHalf * aspect, tanHalf);
    glUniform3f(skyProgram.Uniform("uTop"), top.r, top.g, top.b);
    glUniform3f(skyProgram.Uniform("uHorizon"), horizon.r, horizon.g, horizon.b);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

void GlScenePainter::SetUpMeshProgram(GlProgram& meshProgram, const Camera& camera, float aspect) {
    const RenderSettings& settings = RenderSettings::Current();
    const Transform& eye = camera.transform();
    const Vector3 eyePosition = eye.position();
    const Mat4 projection = camera.orthographic
                                ? Mat4::Orthographic(camera.orthographicSize, aspect,
                                                     camera.nearClipPlane, camera.farClipPlane)
                                : Mat4::Perspective(camera.fieldOfView, aspect,
                                                    camera.nearClipPlane, camera.farClipPlane);
    const Mat4 viewProjection = projection * Mat4::View(eyePosition, eye.rotation());
    meshProgram.Use();
    glUniformMatrix4fv(meshProgram.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.data());
    const Vector3 toSun = settings.sunDirection.Normalized() * -1.0f;
    glUniform3f(meshProgram.Uniform("uToSun"), toSun.x, toSun.y, toSun.z);
    glUniform3f(meshProgram.Uniform("uSunColor"), settings.sunColor.r, settings.sunColor.g,
                settings.sunColor.b);
    glUniform3f(meshProgram.Uniform("uAmbient"), settings.ambientLight.r, settings.ambientLight.g,
                settings.ambientLight.b);
    glUniform3f(meshProgram.Uniform("uEye"), eyePosition.x, eyePosition.y, eyePosition.z);
    glUniform3f(meshProgram.Uniform("uFogColor"), settings.fogColor.r, settings.fogColor.g,
                settings.fogColor.b);
    // The fog's ramp as a scale and an offset of the distance; flat zero without fog.
    const float perMetre =
        settings.fog ? 1.0f / std::max(settings.fogEndDistance - settings.fogStartDistance, 0.001f)
                     : 0.0f;
    glUniform2f(meshProgram.Uniform("uFog"), perMetre, -settings.fogStartDistance * perMetre);
    glUniform1i(meshProgram.Uniform("uTexture"), 0);
}

}  // namespace platform
