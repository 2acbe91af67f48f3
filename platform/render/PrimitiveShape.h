#pragma once
// The mesh primitives the renderer draws for content built without models.
#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

/// Box: a cuboid of the given size. Plane: the xz face of it (y size ignored). Cylinder: axis y.
/// Wedge: a ramp rising along +z from the bottom face to the top at the far end.
/// Sphere: the ellipsoid inside the box (helmets, heads, rounded ends).
enum class PrimitiveShape : uint8_t { Box = 0, Plane = 1, Cylinder = 2, Wedge = 3, Sphere = 4 };

inline constexpr std::array<std::string_view, 5> PRIMITIVE_SHAPE_NAMES{"Box", "Plane", "Cylinder",
                                                                       "Wedge", "Sphere"};

constexpr const auto& PrefabEnumNames(PrimitiveShape) {
    return PRIMITIVE_SHAPE_NAMES;
}

}  // namespace platform
