/*
 * Builds the same physics scene twice in one process, drives both copies with the same forces in
 * alternating turns, and requires bit-for-bit equal results. Interleaving the runs would expose
 * state that leaks from one simulation into the other, and the mix of boxes, a mesh, a trigger and
 * tumbling bodies covers several kinds of contact. Creation order and the sequence of calls are
 * part of the input, so both worlds must go through the same ones.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;

// One world: a 30-block road (boxes and a triangle deck), a row of boxes dropped with a spin,
// and a pushed "car" with a trigger ahead of it. Built and driven the same way twice.
class World {
public:
    World() {
        Engine& engine = sim.engine();
        Scene& scene = engine.scenes.ActiveScene();
        for (int i = 0; i < 30; ++i) {
            auto* block = GameObject::Create(engine, scene, "Block");
            // Blocks are 100 long and 100 apart, so they join end to end into one surface with its
            // top at y = 0.
            block->transform().localPosition = {0, -0.5f, 100.0f * static_cast<float>(i)};
            block->AddComponent<BoxCollider>()->size = {10, 1, 100};
        }
        auto* deck = GameObject::Create(engine, scene, "Deck");
        deck->transform().localPosition = {20, 0, 0};
        // With the object at x = 20, the quad covers x from 15 to 25 and z from 0 to 100, which
        // puts it under the car.
        deck->AddComponent<MeshCollider>()->AddQuad({0, 0, 50}, 10, 100);
        auto* gate = GameObject::Create(engine, scene, "Gate")->AddComponent<BoxCollider>();
        gate->isTrigger = true;
        gate->size = {10, 4, 2};
        gate->transform().localPosition = {0, 1, 40};
        for (int i = 0; i < 8; ++i) {
            auto* object = GameObject::Create(engine, scene, "Box");
            // Start height, tilt and mass grow with the index: box 0 starts level at y = 4 with
            // mass 1, box 7 at y = 11 with mass 4.5, so they land at different times and angles.
            object->transform().localPosition = {-3.0f + static_cast<float>(i), 4.0f + i, 5.0f};
            object->transform().localRotation = Quaternion::Euler(10.0f * i, 7.0f * i, 3.0f * i);
            object->AddComponent<BoxCollider>();
            auto* rb = object->AddComponent<Rigidbody>();
            rb->mass = 1.0f + 0.5f * i;
            boxes.push_back(rb);
        }
        auto* car = GameObject::Create(engine, scene, "Car");
        car->transform().localPosition = {18, 1, 2};
        car->AddComponent<BoxCollider>()->size = {2, 1, 4};
        // The car must be added last, because Run pushes boxes.back().
        boxes.push_back(car->AddComponent<Rigidbody>());
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            boxes.back()->AddForce({0, 0, 30});
            // The index restarts with each call, so Run(50) twice twists the car on other frames
            // than Run(100) would. Both worlds therefore need the same calls, not just the same
            // total.
            boxes.back()->AddTorque({0, i % 7 == 0 ? 5.0f : 0.0f, 0});
            sim.Step();
        }
    }

    Simulation sim{50};
    // Non-owning pointers to bodies in sim's scene, in creation order, which lets the test compare
    // the two worlds by index.
    std::vector<Rigidbody*> boxes;
};

TEST(PhysicsDeterminismTest, TwoWorldsSideBySideEndInIdenticalPoses) {
    World first;
    World second;
    for (int round = 0; round < 6; ++round) {  // interleaved, as two clients in one process
        first.Run(50);
        second.Run(50);
    }
    ASSERT_EQ(first.boxes.size(), second.boxes.size());
    bool moved = false;
    for (size_t i = 0; i < first.boxes.size(); ++i) {
        const Transform& a = first.boxes[i]->transform();
        const Transform& b = second.boxes[i]->transform();
        // Exact comparison on purpose: a tolerance would hide small differences that grow over
        // time.
        EXPECT_EQ(a.position(), b.position()) << "body " << i;
        EXPECT_EQ(a.rotation(), b.rotation()) << "body " << i;
        EXPECT_EQ(first.boxes[i]->velocity(), second.boxes[i]->velocity()) << "body " << i;
        moved = moved || a.position().y < 3.5f;
    }
    EXPECT_TRUE(moved);
    EXPECT_GT(first.boxes.back()->transform().position().z, 10);  // the car was pushed along
}

}  // namespace
