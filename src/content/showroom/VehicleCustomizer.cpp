/*
 * Recolours a showroom vehicle and keeps the choice per model. ChangeColor paints and saves,
 * LoadColor reads the saved text back and paints, and both go through SetColor. The colour is
 * written straight into the renderer's material, with no copy made, so whatever else uses that
 * material changes too.
 */
#include "content/showroom/VehicleCustomizer.h"

#include "content/showroom/VehiclePaint.h"
#include "core/Helper.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace Korvane {

std::string VehicleCustomizer::ModelName() const {
    return VehiclePaint::ModelName(vehicleType, carType, bikeType);
}

void VehicleCustomizer::ChangeColor(platform::Color color) {
    SetColor(color);
    // Saving does not depend on painting: without a renderer the colour is still stored.
    const std::string name = ModelName();
    const std::string saved = VehiclePaint::Save(name, color);
    platform::Log::Info("SAVED COLOR: {} {}", name, saved);
}

void VehicleCustomizer::LoadColor() {
    const std::string saved = VehiclePaint::SavedText(ModelName());
    if (const auto color = Helper::ColorFromHex(saved)) SetColor(*color);
}

void VehicleCustomizer::SetColor(platform::Color color) {
    // A null renderer or an index other than 0 yields no material, and nothing is painted.
    if (platform::Material* paint = VehiclePaint::PaintOf(bodyRenderer, materialIndex))
        paint->color = color;
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::VehicleCustomizer, VehicleCustomizer,
                         f.Field("vehicleType", &Korvane::VehicleCustomizer::vehicleType),
                         f.Field("carType", &Korvane::VehicleCustomizer::carType),
                         f.Field("bikeType", &Korvane::VehicleCustomizer::bikeType),
                         f.Field("bodyRenderer", &Korvane::VehicleCustomizer::bodyRenderer),
                         f.Field("materialIndex", &Korvane::VehicleCustomizer::materialIndex));
