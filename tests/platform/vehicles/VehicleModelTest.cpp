/*
 * Loads every vehicle model in the table at the bottom from its JSON template and checks what code
 * that uses the models depends on. One test walks the loaded hierarchy for forbidden components,
 * paint placement and wheels. The other merges the renderers' bounds and compares the result with
 * limits for a car or a bike. Each test runs once per table entry with a fresh fixture, so no
 * model or simulation is shared between runs.
 */
#include "platform/engine/Simulation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform;

// The type string is the key for everything looked up in a run: "Sedan" gives
// vehicles/models/Sedan.json, the root name Sedan and the material Materials/PaintSedan. The flag
// picks the wheel names and the size limits.
struct ModelCase {
    const char* type;
    bool bike;
};

// GoogleTest needs these names to be unique and made of letters, digits or underscores, so a new
// type must follow that too.
std::string PrintCase(const ::testing::TestParamInfo<ModelCase>& info) {
    return info.param.type;
}

class VehicleModelTest : public ::testing::TestWithParam<ModelCase> {
protected:
    Simulation sim{50};
};

// Climbs from t towards root and accepts only a "Body" that is a direct child of root, so a deeper
// object of the same name does not count. Body itself does. The root's own name is not tested, and
// a transform outside the root's tree ends at null and gives false.
bool UnderBody(const Transform& t, const Transform& root) {
    for (const Transform* at = &t; at && at != &root; at = at->parent())
        if (at->gameObject().name == "Body" && at->parent() == &root) return true;
    return false;
}

// What the showroom relies on: a bare model named by its type, its body painted only through the
// type's own paint material, fixed colours elsewhere, the wheels its template drives.
TEST_P(VehicleModelTest, TheModelIsBareWithItsPaintOnlyOnTheBody) {
    // Instantiate takes no engine argument, so this fixture's engine is made current first.
    sim.engine().MakeCurrent();
    const std::string type = GetParam().type;
    auto model = Instantiate("vehicles/models/" + type + ".json");
    ASSERT_TRUE(model) << model.Error();
    GameObject& root = *model.Value();
    EXPECT_EQ(root.name, type);
    EXPECT_TRUE(root.GetComponentsInChildren<Rigidbody>(true).empty());
    EXPECT_TRUE(root.GetComponentsInChildren<Collider>(true).empty());
    EXPECT_TRUE(root.GetComponentsInChildren<CarController>(true).empty());
    EXPECT_TRUE(root.GetComponentsInChildren<BikeController>(true).empty());

    Transform* body = root.transform().Find("Body");
    ASSERT_NE(body, nullptr);
    auto* bodyRenderer = body->gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(bodyRenderer, nullptr);
    const std::string paint = "Materials/Paint" + type;
    ASSERT_NE(bodyRenderer->material(), nullptr);
    EXPECT_EQ(bodyRenderer->material()->color, Color::White());
    int painted = 0;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        const bool onBody = UnderBody(r->transform(), root.transform());
        // Comparing the two booleans checks both directions: a body part without the paint fails,
        // and so does a painted part anywhere else.
        EXPECT_EQ(r->materialName == paint, onBody) << r->gameObject().name;
        EXPECT_NE(r->material(), nullptr) << r->gameObject().name << ": " << r->materialName;
        painted += onBody;
    }
    EXPECT_GE(painted, 2) << "a body of several parts reads better when tinted";

    const std::vector<std::string> wheels =
        GetParam().bike ? std::vector<std::string>{"FrontWheel", "BackWheel"}
                        : std::vector<std::string>{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (const std::string& wheel : wheels) {
        Transform* t = root.transform().Find(wheel);
        ASSERT_NE(t, nullptr) << wheel;
        EXPECT_GT(t->gameObject().GetComponentsInChildren<MeshRenderer>().size(), 1u) << wheel;
    }
}

// A car fits a lane and a bike is a bike: sizes over everything drawn, standing on y = 0.
TEST_P(VehicleModelTest, TheModelHasAVehiclesSizeAndStandsOnTheGround) {
    sim.engine().MakeCurrent();
    auto model = Instantiate(std::string("vehicles/models/") + GetParam().type + ".json");
    ASSERT_TRUE(model) << model.Error();
    const auto renderers = model.Value()->GetComponentsInChildren<MeshRenderer>();
    ASSERT_FALSE(renderers.empty());
    // Starting from a real renderer's box means that only drawn geometry counts towards the size.
    // The assertion above makes front() valid.
    Bounds all = renderers.front()->bounds();
    for (MeshRenderer* r : renderers) {
        // Two opposite corners are enough to grow an axis-aligned box over another one.
        all.Encapsulate(r->bounds().min);
        all.Encapsulate(r->bounds().max);
    }
    const Vector3 size = all.size();
    // The tolerance works both ways, so a model that floats or sinks by more than 0.01 fails.
    EXPECT_NEAR(all.min.y, 0, 0.01f);
    // Length is measured along z and width along x, so a model turned sideways fails these limits.
    if (GetParam().bike) {
        EXPECT_GT(size.z, 1.9f);
        EXPECT_LT(size.z, 2.3f);
        EXPECT_LT(size.x, 1.0f);
    } else {
        EXPECT_GT(size.z, 4.0f);
        EXPECT_LT(size.z, 4.9f);
        EXPECT_GT(size.x, 1.79f);
        EXPECT_LT(size.x, 2.01f);
    }
    std::printf("%s: %.2f long, %.2f wide, %.2f high\n", GetParam().type, size.z, size.x, size.y);
}

INSTANTIATE_TEST_SUITE_P(Types, VehicleModelTest,
                         ::testing::Values(ModelCase{"Sedan", false}, ModelCase{"Coupe", false},
                                           ModelCase{"Zonda", false}, ModelCase{"Dodge", false},
                                           ModelCase{"Jeep", false}, ModelCase{"Muscle", false},
                                           ModelCase{"OffRoader", false},
                                           ModelCase{"Shelby", false}, ModelCase{"Ninja", true},
                                           ModelCase{"Offroad", true}, ModelCase{"Ducati", true},
                                           ModelCase{"HondaCB", true}, ModelCase{"Jawa", true},
                                           ModelCase{"Z1000", true}),
                         PrintCase);

}  // namespace
