#pragma once
// A straight road for the vehicle tests: `blocks` decks of 100 along +z from z = 0 (one box or
// one two-triangle mesh per block, top at y = 0, 10 wide, on the road layer), then a
// finishing block whose trigger, tagged "FinishingLine", stands across the road at its start.
// Also the cars and bikes the tests drive on it.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Simulation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/vehicles/AutoDriver.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"

#include <string>

namespace vehicles_test {

constexpr int ROAD_LAYER = 8;
constexpr float BLOCK_LENGTH = 100;  ///< metres
constexpr float ROAD_WIDTH = 10;     ///< metres

// Counts the vehicle's entries into the finishing line.
class FinishProbe : public platform::Component {
public:
    int enters = 0;
    double firstEnterTime = -1;  ///< seconds of simulated time

    void OnTriggerEnter(platform::Collider& other) override {
        if (!other.gameObject().CompareTag("FinishingLine")) return;
        if (enters++ == 0) firstEnterTime = engine().time.fixedTime;
    }
};

inline void BuildRoad(platform::Engine& engine, int blocks, bool mesh = false) {
    using namespace platform;
    Layers::SetName(ROAD_LAYER, "Road");
    Scene& scene = engine.scenes.ActiveScene();
    for (int i = 0; i <= blocks; ++i) {  // the last one is the finishing block
        const float start = BLOCK_LENGTH * static_cast<float>(i);
        GameObject* block = GameObject::Create(engine, scene, "Block" + std::to_string(i));
        block->transform().localPosition = {0, 0, start};
        GameObject* deck = GameObject::Create("Deck", &block->transform());
        deck->layer = ROAD_LAYER;
        if (mesh) {
            deck->AddComponent<MeshCollider>()->AddQuad({0, 0, BLOCK_LENGTH / 2}, ROAD_WIDTH,
                                                        BLOCK_LENGTH);
        } else {
            auto* box = deck->AddComponent<BoxCollider>();
            box->size = {ROAD_WIDTH, 1, BLOCK_LENGTH};
            box->center = {0, -0.5f, BLOCK_LENGTH / 2};
        }
        if (i == blocks) {
            GameObject* line = GameObject::Create("FinishingLine", &block->transform());
            line->tag = "FinishingLine";
            auto* trigger = line->AddComponent<BoxCollider>();
            trigger->isTrigger = true;
            trigger->size = {ROAD_WIDTH, 6, 2};
            trigger->center = {0, 3, 0};
        }
    }
}

inline platform::CarController* MakeCar(platform::Engine& engine, platform::Vector3 at,
                                        bool autoDrive = true) {
    using namespace platform;
    GameObject* object = GameObject::Create(engine, engine.scenes.ActiveScene(), "Car");
    object->transform().localPosition = at;
    auto* box = object->AddComponent<BoxCollider>();
    box->size = {1.8f, 0.6f, 4};
    box->center = {0, 0.3f, 0};
    auto* car = object->AddComponent<CarController>();
    car->groundLayers = Layers::MaskOf(ROAD_LAYER);
    if (autoDrive) object->AddComponent<AutoDriver>()->roadLayers = Layers::MaskOf(ROAD_LAYER);
    return car;
}

inline platform::BikeController* MakeBike(platform::Engine& engine, platform::Vector3 at,
                                          bool autoDrive = true) {
    using namespace platform;
    GameObject* object = GameObject::Create(engine, engine.scenes.ActiveScene(), "Bike");
    object->transform().localPosition = at;
    auto* box = object->AddComponent<BoxCollider>();
    box->size = {0.4f, 0.8f, 1.8f};
    box->center = {0, 0.3f, 0};
    auto* bike = object->AddComponent<BikeController>();
    bike->roadLayers = Layers::MaskOf(ROAD_LAYER);
    bike->frontWheel = &GameObject::Create("FrontWheel", &object->transform())->transform();
    bike->backWheel = &GameObject::Create("BackWheel", &object->transform())->transform();
    if (autoDrive) object->AddComponent<AutoDriver>()->roadLayers = Layers::MaskOf(ROAD_LAYER);
    return bike;
}

}  // namespace vehicles_test
