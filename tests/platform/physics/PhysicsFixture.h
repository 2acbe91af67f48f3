#pragma once
// A scene with a physics world, one fixed step per frame, and helpers that build the boxes the
// tests drop, cast at and drive through. Global physics settings are restored after each test.
#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Simulation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <string>

namespace physics_test {

constexpr int ROAD_LAYER = 8;
constexpr int CAR_LAYER = 9;
constexpr int SCENERY_LAYER = 10;

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        platform::Layers::SetName(ROAD_LAYER, "Road");
        platform::Layers::SetName(CAR_LAYER, "Car");
        platform::Layers::SetName(SCENERY_LAYER, "Scenery");
    }
    ~PhysicsFixture() override {
        platform::Physics::ResetLayerCollisions();
        platform::Physics::SetGravity({0, -9.81f, 0});
        for (int layer : {ROAD_LAYER, CAR_LAYER, SCENERY_LAYER})
            platform::Layers::SetName(layer, "");
    }

    /// A static box (no Rigidbody) centred at `position`.
    platform::BoxCollider* StaticBox(const std::string& name, platform::Vector3 position,
                                     platform::Vector3 size, int layer = 0, bool trigger = false) {
        platform::GameObject* object =
            platform::GameObject::Create(sim.engine(), sim.engine().scenes.ActiveScene(), name);
        object->layer = layer;
        object->transform().localPosition = position;
        auto* box = object->AddComponent<platform::BoxCollider>();
        box->size = size;
        // The collider is in the world from AddComponent on; fields set afterwards reach it
        // before the next step.
        box->isTrigger = trigger;
        return box;
    }

    /// A dynamic unit box of 1 kg centred at `position`.
    platform::Rigidbody* DynamicBox(const std::string& name, platform::Vector3 position,
                                    int layer = 0, platform::Vector3 size = {1, 1, 1}) {
        platform::GameObject* object =
            platform::GameObject::Create(sim.engine(), sim.engine().scenes.ActiveScene(), name);
        object->layer = layer;
        object->transform().localPosition = position;
        object->AddComponent<platform::BoxCollider>()->size = size;
        return object->AddComponent<platform::Rigidbody>();
    }

    /// A 10 x 1 x 100 road block on the road layer whose top is at y = 0.
    platform::BoxCollider* RoadBlock(float z) {
        return StaticBox("Road", {0, -0.5f, z}, {10, 1, 100}, ROAD_LAYER);
    }

    platform::Simulation sim{50};  ///< 0.02 s frames: one fixed step each
};

}  // namespace physics_test
