/*
 * Runs a renderer that draws no pixels inside a simulated engine and checks the bookkeeping around
 * it: frames are counted, a camera's cube map request is answered while the simulation steps, and
 * an open request goes away with its target. Each test makes its engine current before it creates
 * the renderer and the camera's object.
 */
#include "platform/render/NullRenderer.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Simulation.h"
#include "platform/render/Camera.h"
#include "platform/render/CubeRenderTarget.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace platform;

TEST(NullRendererTest, CountsFramesServesCubeRequestsAndHasNoPixels) {
    Simulation sim;
    sim.engine().MakeCurrent();
    NullRenderer renderer(sim.engine());
    EXPECT_EQ(Renderer::Current(), &renderer);
    auto* camera = GameObject::Create("Probe")->AddComponent<Camera>();
    CubeRenderTarget target;
    camera->RenderToCubemap(target);
    camera->RenderToCubemap(target);  // asked twice in a frame: served once
    sim.Step(2);
    EXPECT_EQ(renderer.framesRendered(), 2u);
    EXPECT_FALSE(target.pending);
    EXPECT_EQ(target.updates, 1u);
    EXPECT_FALSE(renderer.DrawsPixels());
    EXPECT_FALSE(renderer.Capture("never.png"));
}

TEST(NullRendererTest, ATargetDestroyedWithARequestOpenIsNotServed) {
    Simulation sim;
    sim.engine().MakeCurrent();
    NullRenderer renderer(sim.engine());
    auto* camera = GameObject::Create("Probe")->AddComponent<Camera>();
    auto target = std::make_unique<CubeRenderTarget>();
    camera->RenderToCubemap(*target);
    // Copied while the original is still pending, so a false flag in the copy shows that copying
    // leaves the open request behind.
    const CubeRenderTarget copy = *target;
    EXPECT_FALSE(copy.pending) << "a copy is not the request";
    target.reset();
    EXPECT_TRUE(CubeRenderTarget::Requests().empty());
    sim.Step();  // would touch freed memory if the request had stayed
}

}  // namespace
