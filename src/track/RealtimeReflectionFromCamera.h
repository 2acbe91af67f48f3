#pragma once
// Keeps a reflection map current: every frame its object's camera asks the renderer to draw
// its surroundings into the cube target `rt`, which shiny materials of the scene reflect. A
// renderer without reflections counts each request as served without drawing.
#include "platform/engine/Component.h"
#include "platform/render/CubeRenderTarget.h"

#include <string>

namespace platform {
class Camera;
}

namespace Korvane {

class RealtimeReflectionFromCamera : public platform::Component {
public:
    std::string rtName = "Reflection";
    int rtSize = 128;               ///< pixels per face side
    platform::CubeRenderTarget rt;  ///< made from rtName and rtSize when created

    /// The camera of its own object, taken when it starts; null: nothing is requested.
    platform::Camera* camera() const { return reflectionCamera; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    platform::Camera* reflectionCamera = nullptr;
};

}  // namespace Korvane
