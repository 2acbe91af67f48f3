#pragma once
// The mesh primitives the renderer draws for content built without models.
#include <array>
#include <cstdint>
#include <string_view>

namespace Korvane {

enum class PrimitiveShape : uint8_t { Box = 0, Plane = 1, Cylinder = 2 };

inline constexpr std::array<std::string_view, 3> PRIMITIVE_SHAPE_NAMES{"Box", "Plane", "Cylinder"};

constexpr const auto& PrefabEnumNames(PrimitiveShape) {
    return PRIMITIVE_SHAPE_NAMES;
}

}  // namespace Korvane
