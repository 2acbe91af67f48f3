/*
 * Checks how a camera maps world points to screen pixels, and how world labels use that mapping to
 * place interface text. The first tests call the camera directly with a screen size of their own.
 * The label tests add a UiSystem, step the simulation and read the resulting rect and text
 * components. They cover both labels redrawn every frame and a label component that stays on its
 * object.
 */
#include "platform/render/Camera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/engine/Transform.h"
#include "platform/render/WorldLabel.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;

class CameraTest : public ::testing::Test {
protected:
    Simulation sim;
    // Members are initialised in declaration order, so sim is built before this object is created.
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
};

TEST_F(CameraTest, WorldToScreenPointProjectsPerspectiveAndParallelViews) {
    // Expected x and y are pixels from the bottom left, z is the depth along the view. In
    // perspective at depth 10 the half height is 10 * tan(45) = 10 and the half width 20, so (20,
    // 10, 10) lands on the corner (200, 100). A point behind the camera keeps its negative depth.
    // In the last row the parallel view ignores the field of view: y = 50 - 50 * 1 / 2 = 25.
    struct Case {
        bool orthographic;
        float fieldOfView, size;
        Vector3 world, expected;
    };
    // A 200x100 screen: aspect 2. With 90 degrees tan(45) = 1.
    const std::vector<Case> cases{
        {false, 90, 5, {0, 0, 10}, {100, 50, 10}},   {false, 90, 5, {20, 10, 10}, {200, 100, 10}},
        {false, 90, 5, {-10, -5, 10}, {50, 25, 10}}, {false, 90, 5, {0, 0, -4}, {100, 50, -4}},
        {true, 90, 5, {10, 5, 3}, {200, 100, 3}},    {true, 90, 5, {-5, 0, 50}, {50, 50, 50}},
        {true, 30, 2, {0, -1, 1}, {100, 25, 1}},
    };
    for (const Case& c : cases) {
        camera->orthographic = c.orthographic;
        camera->fieldOfView = c.fieldOfView;
        camera->orthographicSize = c.size;
        const Vector3 seen = camera->WorldToScreenPoint(c.world, {200, 100});
        EXPECT_NEAR(seen.x, c.expected.x, 1e-3f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(seen.y, c.expected.y, 1e-3f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(seen.z, c.expected.z, 1e-3f) << c.world.x << "," << c.world.y;
    }
}

TEST_F(CameraTest, AMovedAndTurnedCameraSeesWhatLiesAheadOfItInTheMiddle) {
    camera->transform().localPosition = {5, 2, -7};
    camera->transform().SetLocalEulerAngles({20, 70, 0});
    const Transform& t = camera->transform();
    // Twelve units along the view axis must project to the middle of the screen with depth 12,
    // whatever the camera's position and rotation.
    const Vector3 ahead = t.position() + t.forward() * 12;
    const Vector3 seen = camera->WorldToScreenPoint(ahead, {720, 1280});
    EXPECT_NEAR(seen.x, 360, 1e-2f);
    EXPECT_NEAR(seen.y, 640, 1e-2f);
    EXPECT_NEAR(seen.z, 12, 1e-3f);
    const Vector3 right = camera->WorldToScreenPoint(ahead + t.right(), {720, 1280});
    const Vector3 up = camera->WorldToScreenPoint(ahead + t.up(), {720, 1280});
    EXPECT_GT(right.x, 360);
    EXPECT_GT(up.y, 640);
}

TEST_F(CameraTest, TheOrthographicViewMeasuresTwiceItsSizeHighAndTheScreensShapeWide) {
    camera->orthographicSize = 4;
    EXPECT_FLOAT_EQ(camera->OrthographicHeight(), 8);
    // The height of 8 times the aspect: 8 * 720 / 1280 = 4.5. A screen of zero height gives 0
    // rather than a division by zero.
    EXPECT_FLOAT_EQ(camera->OrthographicWidth({720, 1280}), 4.5f);
    EXPECT_FLOAT_EQ(camera->OrthographicWidth({100, 0}), 0);
}

class WorldLabelTest : public CameraTest {
protected:
    // Built after the base fixture's sim and destroyed before it, so the engine it is given
    // outlives it.
    UiSystem ui{sim.engine(), {400, 800, true}};
};

// Draws one label each frame while asked, as debug drawing does from an update.
class Drawer : public Component {
public:
    bool drawing = true;
    WorldLabel* last = nullptr;
    void OnUpdate() override {
        WorldLabel::Style style;
        style.fontSize = 22;
        // Null on frames without a drawing, so a test that needs the old label's address must take
        // it beforehand.
        last = drawing ? WorldLabel::Draw("hello", {2, -3, 5}, Color::Red(), style) : nullptr;
    }
};

TEST_F(WorldLabelTest, ADrawnLabelSitsWhereTheCameraSeesItsPointForOneFrame) {
    camera->orthographic = true;
    camera->orthographicSize = 10;  // 800 pixels high: 40 pixels a metre
    auto* drawer = GameObject::Create("Drawer")->AddComponent<Drawer>();
    sim.Step();
    ASSERT_NE(drawer->last, nullptr);
    // After the next step this address serves only for the Exists check, as the label is expected
    // to be gone by then.
    GameObject* first = &drawer->last->gameObject();
    const auto* rect = first->GetComponent<RectTransform>();
    // Offsets count from the bottom left, with the camera's axis at the screen's middle (200,
    // 400): the point (2, -3) lands at (280, 280).
    EXPECT_NEAR(rect->anchoredPosition.x, 200 + 2 * 40, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition.y, 400 - 3 * 40, 1e-3f);
    const auto* text = first->GetComponent<Text>();
    EXPECT_EQ(text->text, "hello");
    EXPECT_EQ(text->fontSize, 22);
    EXPECT_EQ(text->color, Color::Red());
    sim.Step();
    EXPECT_FALSE(GameObject::Exists(first)) << "each frame draws its own";
    sim.Step(5);
    GameObject* overlay = GameObject::Find("DebugLabels");
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(drawer->last, nullptr);
    GameObject* second = &drawer->last->gameObject();
    EXPECT_EQ(&second->transform().parent()->gameObject(), overlay) << "one overlay for all";
    EXPECT_EQ(overlay->transform().childCount(), 1u) << "this frame's label only";
    drawer->drawing = false;
    sim.Step();
    EXPECT_FALSE(GameObject::Exists(second)) << "gone once no longer drawn";
    EXPECT_EQ(overlay->transform().childCount(), 0u);
}

TEST_F(WorldLabelTest, ALabelFollowsItsPointAndHidesBehindThePerspectiveCamera) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    GameObject* object = GameObject::Create("Pin", &canvas->transform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    auto* text = object->AddComponent<Text>();
    auto* pin = object->AddComponent<WorldLabel>();
    pin->worldPosition = {0, 0, 10};
    sim.Step();
    EXPECT_TRUE(text->enabled());
    // The canvas scales 720x1280 to 400x800 by width: anchored at the centre, offset 0.
    EXPECT_NEAR(rect->anchoredPosition.x, 0, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition.y, 0, 1e-3f);
    // Behind the camera the depth is negative; the label's text is switched off while its object
    // remains.
    pin->worldPosition = {0, 0, -10};
    sim.Step();
    EXPECT_FALSE(text->enabled());
    EXPECT_TRUE(GameObject::Exists(object)) << "a pinned label of its own stays";
}

// A plain TEST instead of the fixture, which would create a camera.
TEST(WorldLabelWithoutCameraTest, DrawsNothing) {
    Simulation sim;
    EXPECT_EQ(WorldLabel::Draw("x", {}, Color::White(), {}), nullptr);
}

}  // namespace
