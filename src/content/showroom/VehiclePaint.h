#pragma once
// The saved body colour of a vehicle model: kept in the settings store under the model's
// enumeration name as "#RRGGBBAA", white when nothing is saved.
#include "core/BikeType.h"
#include "core/CarType.h"
#include "core/VehicleType.h"
#include "platform/engine/Color.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

namespace Korvane::VehiclePaint {

inline constexpr const char* WHITE = "#FFFFFFFF";

/// The settings key of the model: the bike's name for a bike, else the car's.
std::string ModelName(VehicleType vehicle, CarType car, BikeType bike);
/// The text saved for the model, WHITE when none.
std::string SavedText(std::string_view modelName);
/// "#RRGGBBAA".
std::string ToText(platform::Color color);
/// Saves the colour under the model's name; returns the text saved.
std::string Save(std::string_view modelName, platform::Color color);
/// The renderer's paint material; only index 0 exists (one material per renderer).
platform::Material* PaintOf(platform::MeshRenderer* renderer, int materialIndex);

}  // namespace Korvane::VehiclePaint
