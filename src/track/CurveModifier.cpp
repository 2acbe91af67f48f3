/*
 * Computes a bend direction from game time and writes it to a set of shared materials every frame.
 * OnCreate resolves the material names once, and OnUpdate passes the result of DirectionAt to
 * those that loaded. DirectionAt depends only on its argument and the configured fields, so the
 * same time gives the same direction.
 */
#include "track/CurveModifier.h"

#include "platform/engine/FrameProfiler.h"
#include "platform/engine/Time.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/Material.h"

#include <cmath>

namespace Korvane {

void CurveModifier::OnCreate() {
    // Starts from an empty list, so a repeated call does not enter a material twice.
    loaded.clear();
    for (const std::string& name : curveMaterials)
        if (platform::Material* material = platform::MaterialLibrary::Load(name))
            loaded.push_back(material);
}

platform::Vector2 CurveModifier::DirectionAt(double seconds) const {
    double l = lacunarity;
    double p = persistance;
    // Each round squares both values, so n rounds raise them to the power 2^n: 0.5 becomes 0.25
    // after one and 0.0625 after two. Values above 1 grow just as fast.
    for (int i = 0; i < noiseIteration; ++i) {
        l *= l;
        p *= p;
    }
    // A speed of zero or less holds the sway still instead of dividing by it.
    const double t = speed > 0 ? seconds / speed : 0;
    // p is the amplitude and l the rate. With the default fields, 3 seconds give t = 2 and l * t =
    // 1, so the result is 0.5 * sin(1), 0.5 * cos(1.5), about (0.42, 0.04).
    return {static_cast<float>(p * std::sin(l * t)), static_cast<float>(p * std::cos(l + l * t))};
}

void CurveModifier::OnUpdate() {
    KV_PROFILE_SCOPE("CurveModifier::OnUpdate");
    targetDirection = DirectionAt(platform::Time::TimeSinceStart());
    for (platform::Material* material : loaded)
        material->SetVector(CURVE_DIRECTION, {targetDirection.x, targetDirection.y, 0, 0});
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::CurveModifier, CurveModifier,
                         f.Field("curveMaterials", &Korvane::CurveModifier::curveMaterials),
                         f.Field("lacunarity", &Korvane::CurveModifier::lacunarity),
                         f.Field("persistance", &Korvane::CurveModifier::persistance),
                         f.Field("noiseIteration", &Korvane::CurveModifier::noiseIteration),
                         f.Field("speed", &Korvane::CurveModifier::speed));
