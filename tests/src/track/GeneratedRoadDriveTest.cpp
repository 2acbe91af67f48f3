// The road and the vehicles together: a car driven by AutoDriver on a generated City road
// reaches the finishing line, entering its trigger exactly once.
#include "core/GameComponents.h"
#include "core/ThemeType.h"
#include "platform/engine/Simulation.h"
#include "platform/physics/Collider.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/prefabs/PlatformComponents.h"
#include "platform/vehicles/AutoDriver.h"
#include "platform/vehicles/CarController.h"
#include "track/BlockGenerator.h"
#include "track/ThemeLoader.h"
#include "track/TrackLayers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace platform;
using Korvane::BlockGenerator;

class FinishProbe : public Component {
public:
    int entered = 0;
    void OnTriggerEnter(Collider& other) override {
        if (other.gameObject().CompareTag("FinishingLine")) ++entered;
    }
};

Task<void> LoadCity(Korvane::ThemeLoader* loader, Outcome<BlockGenerator*>* result) {
    *result = co_await loader->SetTheme(Korvane::ThemeType::City);
}

TEST(GeneratedRoadDrive, ACarReachesTheFinishingLineOfAGeneratedCityRoadOnce) {
    RegisterPlatformComponents();
    Korvane::RegisterGameComponents();
    Korvane::TrackLayers::Register();
    Simulation sim{50};
    sim.engine().MakeCurrent();
    auto* loader = GameObject::Create("Loader")->AddComponent<Korvane::ThemeLoader>();
    Outcome<BlockGenerator*> generator = Outcome<BlockGenerator*>::Failure("not loaded");
    loader->StartTask(LoadCity(loader, &generator));
    sim.Step(3);
    ASSERT_TRUE(generator && generator.Value()) << generator.Error();

    auto car = Instantiate("vehicles/Car.json");
    ASSERT_TRUE(car) << car.Error();
    GameObject* vehicle = car.Value();
    vehicle->tag = BlockGenerator::VEHICLE_TAG;
    vehicle->transform().localPosition = {0, 1, 5};
    auto* probe = vehicle->AddComponent<FinishProbe>();
    auto* driver = vehicle->AddComponent<AutoDriver>();
    driver->roadLayers = Korvane::TrackLayers::RoadMask();
    generator.Value()->StartFiniteGeneration(4242, 5);  // the finishing line at z = 500

    float worstOffCentre = 0;
    const bool finished = sim.SimulateUntil(
        [&] {
            worstOffCentre = std::max(worstOffCentre, std::fabs(vehicle->transform().position().x));
            EXPECT_GT(vehicle->transform().position().y, -1) << "fell off the road";
            return probe->entered > 0;
        },
        90);
    ASSERT_TRUE(finished) << "stopped at z = " << vehicle->transform().position().z;
    // The line is at z = 500: entered there, at a racing pace, not at the start.
    EXPECT_NEAR(vehicle->transform().position().z, 500, 10);
    EXPECT_GT(sim.engine().time.time, 10);
    EXPECT_LT(worstOffCentre, 4.0f);
    sim.Simulate(3);  // driving on past the line does not enter it again
    EXPECT_EQ(probe->entered, 1);
    EXPECT_GT(generator.Value()->totalBlocksGenerated, 6);
}

}  // namespace
