/*
 * Maps a vehicle model to its saved colour text and finds the material to paint. ModelName gives
 * the key for both SavedText and Save, so a colour is found again only under the same model name.
 */
#include "content/showroom/VehiclePaint.h"

#include "core/Helper.h"
#include "platform/engine/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SettingsStore.h"

#include <fmt/format.h>

namespace Korvane::VehiclePaint {

std::string ModelName(VehicleType vehicle, CarType car, BikeType bike) {
    // Any type but Bike takes the car's name; the other argument is ignored.
    return std::string(vehicle == VehicleType::Bike ? EnumName(bike) : EnumName(car));
}

std::string SavedText(std::string_view modelName) {
    return platform::SettingsStore::Current().GetString(modelName, WHITE);
}

std::string ToText(platform::Color color) {
    return Helper::HexRgbaFromColor(color, true);
}

std::string Save(std::string_view modelName, platform::Color color) {
    const std::string text = ToText(color);
    platform::SettingsStore::Current().SetString(modelName, text);
    return text;
}

platform::Material* PaintOf(platform::MeshRenderer* renderer, int materialIndex) {
    // A missing renderer is passed over silently, whereas a wrong index is logged.
    if (!renderer) return nullptr;
    if (materialIndex != 0) {
        platform::Log::Error("{}: no material {}", renderer->gameObject().name, materialIndex);
        return nullptr;
    }
    return renderer->material();
}

}  // namespace Korvane::VehiclePaint
