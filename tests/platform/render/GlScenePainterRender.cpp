/*
 * Draws a few coloured meshes under a sky through one camera and checks what covers what, which
 * faces show and where a point lands. A test places meshes, adjusts the shared render settings
 * where it needs other light or another sky, and calls the frame helper, which steps the
 * simulation and reads the picture back. Expected colours follow from the simple light set up
 * beforehand. Meshes stay in the scene until they are destroyed, so a test that draws in a loop
 * removes its own before the next pass.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/widgets/UiSystem.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace platform;
using platform::test::Describe;
using platform::test::Near;
using platform::test::Picture;

constexpr Color RED{1, 0, 0};
constexpr Color BLUE{0, 0, 1};
constexpr Color SKY{0, 1, 0};

/// A camera at the origin looking down +z over a plain green sky, no fog, and a light that
/// makes a face turned to the camera show its own colour and a face turned away half of it.
class GlScenePainterRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        renderer = platform::test::MakeOffscreenRenderer(sim.engine(), ui, why);
        if (!renderer) GTEST_SKIP() << "no GL context: " << why;
        RenderSettings::Reset();
        RenderSettings& settings = RenderSettings::Current();
        settings.skyColor = SKY;
        settings.fog = false;
        settings.ambientLight = {0.5f, 0.5f, 0.5f};
        // This is the way the light travels, away from the camera, so a face looking back along -z
        // gets the sun's 0.5 on top of the ambient 0.5.
        settings.sunDirection = {0, 0, 1};
        settings.sunColor = {0.5f, 0.5f, 0.5f};
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
    }
    void TearDown() override {
        renderer.reset();
        // The settings outlive the fixture and may still point to a test's skybox or hold its
        // light.
        RenderSettings::Reset();
    }
    Picture Frame(const std::string& name) {
        sim.Step();
        return platform::test::CaptureFrame(*renderer, name);
    }
    // The object belongs to the scene, not to the caller. The returned mesh may still be turned,
    // scaled or recoloured until the next frame is stepped.
    static MeshRenderer* Mesh(const std::string& name, PrimitiveShape shape, Vector3 at,
                              Vector3 size, Color color) {
        GameObject* object = GameObject::Create(name);
        object->transform().localPosition = at;
        auto* mesh = object->AddComponent<MeshRenderer>();
        mesh->shape = shape;
        mesh->size = size;
        mesh->color = color;
        return mesh;
    }

    // The order matters: the UI is built from the simulation's engine and the renderer from both,
    // and members are destroyed in reverse.
    Simulation sim;
    UiSystem ui{sim.engine()};
    std::unique_ptr<GlRenderer> renderer;
    Camera* camera = nullptr;
};

TEST_F(GlScenePainterRender, ASeeThroughMeshShowsTheOpaqueMeshBehindItThoughEnabledFirst) {
    // Without sun and with full ambient light a mesh shows its plain colour at any angle.
    RenderSettings::Current().sunColor = {0, 0, 0};
    RenderSettings::Current().ambientLight = {1, 1, 1};
    MeshRenderer* glass = Mesh("Glass", PrimitiveShape::Plane, {0, 0, 5}, {4, 1, 4}, BLUE);
    glass->color.a = 0.5f;
    // A plane lies flat in x and z until it is turned about x to face the camera.
    glass->transform().localRotation = Quaternion::Euler(90, 0, 0);
    Mesh("Wall", PrimitiveShape::Box, {0, 0, 10}, {6, 6, 1}, RED);
    const Picture frame = Frame("glass");
    // Half blue over red gives (0.5, 0, 0.5). Were the glass drawn first, in the order of
    // creation, it would blend with the green sky and give (0, 0.5, 0.5).
    EXPECT_TRUE(Near(frame.At(360, 640), {0.5f, 0, 0.5f}, 0.02f))
        << "the wall through the glass, not the sky: " << Describe(frame.At(360, 640));
}

TEST_F(GlScenePainterRender, AMeshNearTheFarPlaneStaysInFrontOfAGradientSky) {
    Material& sky = MaterialLibrary::Create("Materials/PainterTestSky");
    sky.colors["_SkyTint"] = BLUE;
    sky.colors["_GroundColor"] = {1, 1, 1};
    RenderSettings::Current().skybox = &sky;
    // The near face stands at z = 895, where 200 units cover about 245 pixels. The centre is
    // therefore red, while the probe 630 pixels above it sees sky.
    Mesh("Far", PrimitiveShape::Box, {0, 0, 900}, {200, 200, 10}, RED);
    const Picture frame = Frame("far");
    EXPECT_TRUE(Near(frame.At(360, 640), RED)) << Describe(frame.At(360, 640));
    const Color corner = frame.At(360, 1270);
    EXPECT_GT(corner.b, 0.9f) << "the sky around it: " << Describe(corner);
}

TEST_F(GlScenePainterRender, NothingOfTheLastFrameRemainsUnderTheSky) {
    Material& sky = MaterialLibrary::Create("Materials/PainterTestSky");
    sky.colors["_SkyTint"] = BLUE;
    sky.colors["_GroundColor"] = {1, 1, 1};
    // The cast gives both entries one type, without which the list's element type could not be
    // deduced.
    for (Material* skybox : {static_cast<Material*>(nullptr), &sky}) {
        RenderSettings::Current().skybox = skybox;
        MeshRenderer* box = Mesh("Box", PrimitiveShape::Box, {0, 0, 10}, {4, 4, 4}, RED);
        EXPECT_GT(Frame("with").CountNear({0, 0, 720, 1280}, RED, 0.05f), 1000);
        // Only the box goes; the same renderer draws the next frame, so red left over in its
        // buffers would be counted.
        GameObject::Destroy(&box->gameObject());
        EXPECT_EQ(Frame("without").CountNear({0, 0, 720, 1280}, RED, 0.05f), 0)
            << (skybox ? "gradient sky" : "plain sky");
    }
}

TEST_F(GlScenePainterRender, AMirroredBoxShowsTheFacesTurnedToTheCamera) {
    // Turned away, a face would show half its colour: the inside of a wrongly culled box.
    MeshRenderer* plain = Mesh("Plain", PrimitiveShape::Box, {-2, 0, 10}, {2, 2, 2}, RED);
    MeshRenderer* mirrored = Mesh("Mirrored", PrimitiveShape::Box, {2, 0, 10}, {2, 2, 2}, RED);
    // A negative factor on one axis reverses the winding of the triangles, so culling has to be
    // reversed too. This box gets it from its transform, the next one from its size.
    mirrored->transform().localScale = {-1, 1, 1};
    MeshRenderer* flipped = Mesh("Flipped", PrimitiveShape::Box, {0, 3, 10}, {2, -2, 2}, RED);
    const Picture frame = Frame("mirrored");
    for (const MeshRenderer* mesh : {plain, mirrored, flipped}) {
        const Vector3 at = mesh->transform().localPosition;
        // +x shows on the right; at 10 m this camera sees about 110 pixels a metre.
        const int x = 360 + static_cast<int>(at.x * 110), y = 640 + static_cast<int>(at.y * 110);
        EXPECT_TRUE(Near(frame.At(x, y), RED))
            << mesh->gameObject().name << ": " << Describe(frame.At(x, y));
    }
}

TEST_F(GlScenePainterRender, ASphereIsRoundInsideItsBoxAndLitFromItsSide) {
    RenderSettings::Current().sunDirection = {1, 0, 0};  // from the left
    Mesh("Ball", PrimitiveShape::Sphere, {0, 0, 10}, {4, 4, 4}, RED);
    const Picture frame = Frame("sphere");
    // At 10 m about 110 pixels a metre: the radius is about 220 pixels.
    EXPECT_GT(frame.At(360, 640).r, 0.4f) << Describe(frame.At(360, 640));
    // The probes lie about 255 pixels from the centre, outside the radius of 220, yet inside the
    // square that a box of this size would fill.
    for (const auto& [dx, dy] : {std::pair{180, 180}, {-180, 180}, {180, -180}, {-180, -180}})
        EXPECT_TRUE(Near(frame.At(360 + dx, 640 + dy), SKY))
            << "a box's corner stays sky: " << Describe(frame.At(360 + dx, 640 + dy));
    // At 200 pixels along an axis the probes are still inside the radius, so the ball must reach
    // them.
    for (const auto& [dx, dy] : {std::pair{200, 0}, {-200, 0}, {0, 200}, {0, -200}})
        EXPECT_FALSE(Near(frame.At(360 + dx, 640 + dy), SKY)) << dx << "," << dy;
    // Smooth normals: the side the light comes from is brighter than the far side.
    EXPECT_GT(frame.At(360 - 150, 640).r, frame.At(360 + 150, 640).r + 0.1f);
}

TEST_F(GlScenePainterRender, APlaneShowsFromEitherSide) {
    RenderSettings::Current().sunColor = {0, 0, 0};
    RenderSettings::Current().ambientLight = {1, 1, 1};
    // The two turns show the camera opposite sides of the plane; culling either one would leave
    // its frame without red.
    for (const float turn : {90.f, -90.f}) {
        MeshRenderer* plane = Mesh("Plane", PrimitiveShape::Plane, {0, 0, 10}, {2, 1, 2}, RED);
        plane->transform().localRotation = Quaternion::Euler(turn, 0, 0);
        // Two metres at about 110 pixels each make roughly 220 by 220 = 48400 pixels, well above
        // the limit.
        EXPECT_GT(Frame("plane").CountNear({0, 0, 720, 1280}, RED, 0.05f), 10000) << turn;
        GameObject::Destroy(&plane->gameObject());
    }
}

}  // namespace

namespace {

// Where the camera says a point lands, the renderer draws it: perspective and orthographic,
// read back both as a picture in memory and through a saved file.
TEST_F(GlScenePainterRender, WorldToScreenPointFindsTheMeshTheRendererDrewThere) {
    RenderSettings::Current().sunColor = {0, 0, 0};
    RenderSettings::Current().ambientLight = {1, 1, 1};
    struct Case {
        bool orthographic;
        Vector3 at;
    };
    // With an orthographic size of 8, 16 units fill 1280 pixels, or 80 pixels a unit: (2.5, 3)
    // lands at x 360 + 200 = 560 and y 640 + 240 = 880, whatever its z.
    for (const Case& c : {Case{false, {1.5f, -2, 10}}, Case{false, {-3, 4, 14}},
                          Case{true, {2.5f, 3, 10}}, Case{true, {-1, -6, 30}}}) {
        camera->orthographic = c.orthographic;
        camera->orthographicSize = 8;
        MeshRenderer* mark = Mesh("Mark", PrimitiveShape::Box, c.at, {0.3f, 0.3f, 0.3f}, RED);
        // Asked after the projection is set, since the answer depends on it, and before the frame
        // is drawn.
        const Vector3 seen = camera->WorldToScreenPoint(c.at, {720, 1280});
        const Picture file = Frame(c.orthographic ? "ortho" : "perspective");
        // Written out in full because the plain name is taken by the test's own Picture. Row 0 is
        // at the top here, so y 880 is found in row 1279 - 880 = 399.
        const platform::Picture memory = renderer->ReadFrame();
        const int x = static_cast<int>(seen.x), y = static_cast<int>(seen.y);
        ASSERT_EQ(memory.width(), 720);
        ASSERT_EQ(memory.height(), 1280);
        EXPECT_TRUE(Near(file.At(x, y), RED)) << x << "," << y << " " << Describe(file.At(x, y));
        // The picture's rows run from the top.
        EXPECT_TRUE(Near(memory.GetPixel(x, 1279 - y), RED)) << x << "," << y;
        // The mark is at most about 34 pixels wide, so 60 pixels to the side is clear of it.
        EXPECT_TRUE(Near(memory.GetPixel(x + 60, 1279 - y), SKY)) << "beside the mark: sky";
        EXPECT_EQ(memory.GetPixel(x, 1279 - y).a, 1.0f);
        GameObject::Destroy(&mark->gameObject());
    }
}

}  // namespace
