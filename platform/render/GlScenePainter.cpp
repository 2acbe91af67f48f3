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

#include <cmath>

namespace platform {

GlScenePainter::GlScenePainter(GlTextureCache& textures, std::string& error) : pictures(textures) {
    for (int textured = 0; textured < 2; ++textured) {
        const std::string fragment =
            "#version 330 core\nconst int TEXTURED = " + std::to_string(textured) + ";\n" +
            shaders::MESH_FRAGMENT_BODY;
        if (!meshPrograms[textured].Build(shaders::MESH_VERTEX, fragment, error)) return;
    }
    if (!skyProgram.Build(shaders::SKY_VERTEX, shaders::SKY_FRAGMENT, error)) return;
    const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &skyVao);
    glGenBuffers(1, &skyVbo);
    glBindVertexArray(skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

GlScenePainter::~GlScenePainter() {
    glDeleteBuffers(1, &skyVbo);
    glDeleteVertexArrays(1, &skyVao);
}

int GlScenePainter::Draw(int width, int height) {
    KV_PROFILE_SCOPE("GlScenePainter::Draw");
    const auto cameras = Camera::AllEnabled();
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    lastMeshes = 0;
    int drawn = 0;
    for (const Camera* camera : cameras) {
        if (!camera->gameObject().ActiveInHierarchy()) continue;
        glClear(GL_DEPTH_BUFFER_BIT);
        if (camera->clearToSky) DrawSky(*camera, aspect);
        DrawMeshes(*camera, aspect);
        ++drawn;
    }
    return drawn;
}

void GlScenePainter::DrawSky(const Camera& camera, float aspect) {
    const RenderSettings& settings = RenderSettings::Current();
    Color top = settings.skyColor, horizon = settings.skyColor;
    if (settings.skybox) {
        top = settings.skybox->GetColor("_SkyTint", settings.skyColor);
        horizon = settings.skybox->GetColor("_GroundColor", top);
    }
    const Transform& t = camera.transform();
    const Vector3 forward = t.forward(), up = t.up(), right = t.right();
    const float tanHalf = std::tan(camera.fieldOfView * Quaternion::DEG_TO_RAD * 0.5f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    skyProgram.Use();
    glUniform3f(skyProgram.Uniform("uForward"), forward.x, forward.y, forward.z);
    glUniform3f(skyProgram.Uniform("uUp"), up.x, up.y, up.z);
    glUniform3f(skyProgram.Uniform("uRight"), right.x, right.y, right.z);
    glUniform2f(skyProgram.Uniform("uTanHalf"), tanHalf * aspect, tanHalf);
    glUniform3f(skyProgram.Uniform("uTop"), top.r, top.g, top.b);
    glUniform3f(skyProgram.Uniform("uHorizon"), horizon.r, horizon.g, horizon.b);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void GlScenePainter::SetUpMeshProgram(GlProgram& meshProgram, const Camera& camera, float aspect) {
    const RenderSettings& settings = RenderSettings::Current();
    const Transform& eye = camera.transform();
    const Vector3 eyePosition = eye.position();
    const Mat4 viewProjection =
        Mat4::Perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane) *
        Mat4::View(eyePosition, eye.rotation());
    meshProgram.Use();
    glUniformMatrix4fv(meshProgram.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.data());
    const Vector3 sun = settings.sunDirection.Normalized();
    glUniform3f(meshProgram.Uniform("uSunDirection"), sun.x, sun.y, sun.z);
    glUniform3f(meshProgram.Uniform("uSunColor"), settings.sunColor.r, settings.sunColor.g,
                settings.sunColor.b);
    glUniform3f(meshProgram.Uniform("uAmbient"), settings.ambientLight.r, settings.ambientLight.g,
                settings.ambientLight.b);
    glUniform3f(meshProgram.Uniform("uEye"), eyePosition.x, eyePosition.y, eyePosition.z);
    glUniform1i(meshProgram.Uniform("uFog"), settings.fog ? 1 : 0);
    glUniform3f(meshProgram.Uniform("uFogColor"), settings.fogColor.r, settings.fogColor.g,
                settings.fogColor.b);
    glUniform2f(meshProgram.Uniform("uFogRange"), settings.fogStartDistance,
                settings.fogEndDistance);
    glUniform1i(meshProgram.Uniform("uTexture"), 0);
}

void GlScenePainter::DrawMeshes(const Camera& camera, float aspect) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (GlProgram& program : meshPrograms)
        SetUpMeshProgram(program, camera, aspect);
    int bound = -1;
    for (MeshRenderer* renderer : MeshRenderer::AllEnabled()) {
        if (!renderer->gameObject().ActiveInHierarchy()) continue;
        const Transform& t = renderer->transform();
        const Quaternion rotation = t.rotation();
        const Vector3 scale = t.lossyScale();
        const Mat4 m = Mat4::Translation(t.position()) * Mat4::Rotation(rotation) *
                       Mat4::Scaling(scale) * Mat4::Translation(renderer->center) *
                       Mat4::Scaling(renderer->size);
        // Normals: rotation times the inverse of the combined scale (axis-aligned scales only).
        const Vector3 s{scale.x * renderer->size.x, scale.y * renderer->size.y,
                        scale.z * renderer->size.z};
        const Mat4 r = Mat4::Rotation(rotation);
        float n[9];
        for (int col = 0; col < 3; ++col) {
            const float inv = 1.0f / ((col == 0 ? s.x : col == 1 ? s.y : s.z) + 1e-12f);
            for (int row = 0; row < 3; ++row)
                n[col * 3 + row] = r.at(row, col) * inv;
        }
        Material* material = renderer->material();
        Color c = material ? material->color : renderer->color;
        const std::string& picture =
            !renderer->picture.empty() ? renderer->picture : (material ? material->picture : "");
        const unsigned texture = picture.empty() ? 0 : pictures.Picture(picture).id;
        const int which = texture ? 1 : 0;
        GlProgram& program = meshPrograms[which];
        if (bound != which) {
            program.Use();
            bound = which;
        }
        glUniformMatrix4fv(program.Uniform("uModel"), 1, GL_FALSE, m.data());
        glUniformMatrix3fv(program.Uniform("uNormalMatrix"), 1, GL_FALSE, n);
        glUniform4f(program.Uniform("uColor"), c.r, c.g, c.b, c.a);
        if (texture) glBindTexture(GL_TEXTURE_2D, texture);
        meshes.Draw(renderer->shape);
        ++lastMeshes;
    }
    glBindVertexArray(0);
}

}  // namespace platform
