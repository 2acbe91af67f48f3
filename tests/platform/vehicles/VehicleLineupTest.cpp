#include "VehicleRoad.h"
#include "platform/engine/Simulation.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace platform;
using namespace vehicles_test;

constexpr int BLOCKS = 20;            ///< the finishing line at 2,000 m
constexpr double RACE_SECONDS = 100;  ///< simulated; every model should be home well before
constexpr double PACE_AT = 40;        ///< seconds: when the distances are compared

struct Outing {
    std::string type;
    double finish = -1;        ///< seconds to the line, -1: never
    double toEighty = -1;      ///< seconds to 80 km/h
    float distanceAtPace = 0;  ///< metres from the start at PACE_AT
    float topSpeed = 0;        ///< km/h
    float worstGround = 0;     ///< metres the model's wheels were off the road at most
};

float Speed(GameObject& vehicle) {
    if (auto* car = vehicle.GetComponent<CarController>()) return car->Speed();
    return vehicle.GetComponent<BikeController>()->Speed();
}

bool Crashed(GameObject& vehicle) {
    auto* bike = vehicle.GetComponent<BikeController>();
    return bike && bike->IsCrashed();
}

// The wheel models the controller places and spins: a car's four, a bike's front and back.
std::vector<Transform*> DrivenWheels(GameObject& vehicle) {
    if (auto* car = vehicle.GetComponent<CarController>()) return car->wheelModels;
    auto* bike = vehicle.GetComponent<BikeController>();
    return {bike->frontWheel, bike->backWheel};
}

// How far the drawn wheels are from touching the road: the template hangs the model right.
float WheelGap(const std::vector<std::pair<Transform*, float>>& wheels) {
    float worst = 0;
    for (auto [wheel, radius] : wheels)
        worst = std::max(worst, std::fabs(wheel->position().y - radius));
    return worst;
}

Outing Drive(const std::string& path, const std::string& type, bool bike) {
    Outing run{type};
    Simulation sim{50};
    sim.engine().MakeCurrent();
    BuildRoad(sim.engine(), BLOCKS);
    auto made = Instantiate(path);
    EXPECT_TRUE(made) << made.Error();
    if (!made) return run;
    GameObject& vehicle = *made.Value();
    const float startZ = 5;
    vehicle.transform().localPosition = {0, bike ? 0.8f : 1.0f, startZ};
    vehicle.AddComponent<AutoDriver>()->roadLayers = Layers::MaskOf(ROAD_LAYER);
    auto* probe = vehicle.AddComponent<FinishProbe>();
    std::vector<std::pair<Transform*, float>> wheels;
    const std::vector<std::string> names =
        bike ? std::vector<std::string>{"FrontWheel", "BackWheel"}
             : std::vector<std::string>{"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (const std::string& name : names) {
        Transform* wheel = vehicle.transform().Find(type + "/" + name);
        EXPECT_NE(wheel, nullptr) << type << "/" << name;
        if (!wheel) return run;
        // the tyre's radius: half its diameter across (its axis is the cylinder's y)
        const auto* tyre = wheel->Find("Tyre")->gameObject().GetComponent<MeshRenderer>();
        wheels.emplace_back(wheel, tyre->size.x * 0.5f);
    }
    std::vector<Transform*> drawn;
    for (auto [wheel, radius] : wheels)
        drawn.push_back(wheel);
    EXPECT_EQ(DrivenWheels(vehicle), drawn) << type << ": the controller turns the model's wheels";
    sim.SimulateUntil(
        [&] {
            const double t = sim.engine().time.fixedTime;
            const float speed = Speed(vehicle);
            run.topSpeed = std::max(run.topSpeed, speed);
            if (run.toEighty < 0 && speed >= 80) run.toEighty = t;
            if (t > 5 && t < PACE_AT) run.worstGround = std::max(run.worstGround, WheelGap(wheels));
            if (t <= PACE_AT) run.distanceAtPace = vehicle.transform().position().z - startZ;
            if (probe->enters > 0 && run.finish < 0) run.finish = probe->firstEnterTime;
            return run.finish >= 0 || Crashed(vehicle);
        },
        RACE_SECONDS);
    EXPECT_FALSE(Crashed(vehicle)) << type;
    Layers::SetName(ROAD_LAYER, "");
    return run;
}

// How far apart the field is on one measure: the highest over the lowest, less one.
template <typename T>
double Spread(const std::vector<Outing>& runs, T Outing::*value) {
    auto [low, high] =
        std::minmax_element(runs.begin(), runs.end(),
                            [&](const Outing& a, const Outing& b) { return a.*value < b.*value; });
    return static_cast<double>((*high).*value) / static_cast<double>((*low).*value) - 1;
}

struct Lineup {
    const char* folder;
    std::vector<std::string> types;
    bool bike;
};

class VehicleLineupSlow : public ::testing::TestWithParam<Lineup> {};

// Every model drives the same 2,000 m differently yet fairly: each top speed within 2% of the
// field's mean, finishing times and the distance covered after 40 s within 3% of each other,
// and the quickest away is not also the fastest at the top.
TEST_P(VehicleLineupSlow, EveryModelFinishesAndTheFieldStaysClose) {
    std::vector<Outing> runs;
    for (const std::string& type : GetParam().types) {
        const std::string path =
            std::string("vehicles/") + GetParam().folder + "/" + type + ".json";
        runs.push_back(Drive(path, type, GetParam().bike));
        const Outing& run = runs.back();
        std::printf(
            "%-9s 2000 m in %.2f s, 80 km/h in %.2f s, %.0f m at %.0f s, top %.1f km/h, "
            "wheels off the road by %.3f m at most\n",
            type.c_str(), run.finish, run.toEighty, run.distanceAtPace, PACE_AT, run.topSpeed,
            run.worstGround);
        ASSERT_GT(run.finish, 0) << type << " did not reach the finishing line";
        EXPECT_LT(run.worstGround, 0.06f) << type;
    }
    const double finishSpread = Spread(runs, &Outing::finish);
    const double paceSpread = Spread(runs, &Outing::distanceAtPace);
    const auto fastest = std::max_element(runs.begin(), runs.end(),
                                          [](auto& a, auto& b) { return a.topSpeed < b.topSpeed; });
    const auto quickest = std::min_element(
        runs.begin(), runs.end(), [](auto& a, auto& b) { return a.toEighty < b.toEighty; });
    std::printf("finishing times %.2f%% apart, distances at %.0f s %.2f%%, top speeds %.2f%%\n",
                finishSpread * 100, PACE_AT, paceSpread * 100,
                Spread(runs, &Outing::topSpeed) * 100);
    EXPECT_LE(finishSpread, 0.03);
    EXPECT_LE(paceSpread, 0.03);
    double meanTop = 0;
    for (const Outing& run : runs)
        meanTop += run.topSpeed / static_cast<double>(runs.size());
    for (const Outing& run : runs)
        EXPECT_NEAR(run.topSpeed / meanTop, 1, 0.02) << run.type;
    EXPECT_NE(quickest->type, fastest->type);
    EXPECT_GT(Spread(runs, &Outing::toEighty), 0.2) << "the models should not all pull alike";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, VehicleLineupSlow,
    ::testing::Values(
        Lineup{"cars",
               {"Sedan", "Coupe", "Zonda", "Dodge", "Jeep", "Muscle", "OffRoader", "Shelby"},
               false},
        Lineup{"bikes", {"Ninja", "Offroad", "Ducati", "HondaCB", "Jawa", "Z1000"}, true}),
    [](const ::testing::TestParamInfo<Lineup>& info) { return std::string(info.param.folder); });

}  // namespace
