/*
 * Checks transform maths and hierarchy rules on objects in a simulated engine: world against local
 * pose, reparenting, lookup by path, sibling order and the refusal of cycles. A last test ties the
 * Euler conventions to the world axes.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Uses EXPECT so that each axis is reported even if an earlier one fails. A failure names a line
// in this helper, not the caller's.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    // Needed even where a test does not mention it: objects made by the static Create land in this
    // engine's active scene.
    Simulation sim;
};

TEST_F(TransformTest, WorldPositionComposesParentRotationScaleAndTranslation) {
    GameObject* parent = GameObject::Create("P");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localRotation = Quaternion::Euler(0, 90, 0);
    parent->transform().localScale = {2, 2, 2};
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->transform().localPosition = {0, 0, 1};
    // +z turned 90 degrees about +y points along +x; scaled by 2.
    ExpectNear(child->transform().position(), {12, 0, 0});
    // The way back: (10, 5, 0) lies (0, 5, 0) from the parent, the turn about y leaves that alone,
    // and dividing by the scale of 2 gives 2.5.
    child->transform().SetPosition({10, 5, 0});
    ExpectNear(child->transform().localPosition, {0, 2.5f, 0});
    ExpectNear(
        parent->transform().InverseTransformPoint(parent->transform().TransformPoint({1, 2, 3})),
        {1, 2, 3});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseWhenAsked) {
    GameObject* a = GameObject::Create("A");
    a->transform().localPosition = {5, 0, 0};
    a->transform().localRotation = Quaternion::Euler(0, 45, 0);
    GameObject* b = GameObject::Create("B");
    b->transform().localPosition = {1, 1, 1};
    // The world pose is kept by default, so b's local values are rewritten to cancel a's offset
    // and 45 degree turn.
    b->transform().SetParent(&a->transform());
    ExpectNear(b->transform().position(), {1, 1, 1});
    // Compared by angle, not by component, because q and -q are the same rotation.
    EXPECT_LT(Quaternion::Angle(b->transform().rotation(), Quaternion::Identity()), 0.01f);
    // Passing false opts out of keeping the world pose.
    b->transform().SetParent(nullptr, false);
    ExpectNear(b->transform().position(), b->transform().localPosition);
    EXPECT_EQ(b->transform().parent(), nullptr);
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
    GameObject* root = GameObject::Create("Canvas");
    GameObject* screen = GameObject::Create("SignupScreen", &root->transform());
    GameObject* content = GameObject::Create("Content", &screen->transform());
    GameObject* first = GameObject::Create("Continue", &content->transform());
    GameObject* second = GameObject::Create("Back", &content->transform());
    // A path given to a transform starts below it and leaves out its own name; the scene lookup
    // further down starts with the root's name.
    EXPECT_EQ(root->transform().Find("SignupScreen/Content/Continue"), &first->transform());
    EXPECT_EQ(root->transform().Find("SignupScreen/Missing"), nullptr);
    EXPECT_EQ(sim.engine().scenes.ActiveScene().Find("Canvas/SignupScreen/Content/Back"), second);
    EXPECT_EQ(first->transform().Path(), "Canvas/SignupScreen/Content/Continue");
    // Siblings stand in creation order, Continue at 0 and Back at 1, so moving Back to the front
    // pushes Continue to 1.
    second->transform().SetAsFirstSibling();
    EXPECT_EQ(content->transform().GetChild(0), &second->transform());
    EXPECT_EQ(first->transform().GetSiblingIndex(), 1u);
    // Inactive objects are found by path from a transform but not by GameObject::Find.
    screen->SetActive(false);
    EXPECT_NE(root->transform().Find("SignupScreen/Content"), nullptr);
    // Continue itself was not switched off, only the screen above it, so the search goes by the
    // state inherited from ancestors.
    EXPECT_EQ(GameObject::Find("Continue"), nullptr);
    screen->SetActive(true);
    EXPECT_EQ(GameObject::Find("Canvas/SignupScreen/Content/Continue"), first);
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnDescendant) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", &a->transform());
    // b already hangs below a, so this would close a loop; the call has to leave both parent links
    // as they were.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST(Quaternion, EulerRoundTripsAndRotatesLikeTheWorldAxes) {
    const Vector3 angles{30, 60, 10};
    const Vector3 back = Quaternion::Euler(angles).EulerAngles();
    // Comparing angles works because a pitch of 30 degrees is well away from 90, where different
    // angles describe the same rotation.
    ExpectNear(back, angles);
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(-90, 0, 0) * Vector3::Forward(), Vector3::Up());
}

}  // namespace
