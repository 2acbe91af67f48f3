#pragma once
// Sways the horizon: every frame it writes a slowly turning bend direction into the shader
// vector "_CurveDirection" of the world's shared materials, which bend every renderer that
// uses them.
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

#include <string>
#include <vector>

namespace platform {
class Material;
}

namespace Korvane {

class CurveModifier : public platform::Component {
public:
    static constexpr const char* CURVE_DIRECTION = "_CurveDirection";

    /// Names of shared materials ("Materials/CityRoad"), loaded when created.
    std::vector<std::string> curveMaterials;
    float lacunarity = 0.5f;
    float persistance = 0.5f;
    int noiseIteration = 0;             ///< times each of the two is squared
    float speed = 1.5f;                 ///< seconds of game time per unit of the sway's phase
    platform::Vector2 targetDirection;  ///< computed every frame

    /// The direction at `seconds` of game time.
    platform::Vector2 DirectionAt(double seconds) const;
    /// The materials that loaded.
    const std::vector<platform::Material*>& materials() const { return loaded; }

    void OnCreate() override;
    void OnUpdate() override;

private:
    std::vector<platform::Material*> loaded;
};

}  // namespace Korvane
