#pragma once
// A shared look: a colour, an optional picture and named shader values. One instance per name
// for the whole program, as the phone's shared materials are: a change made through one user
// (a world-bending vector, say) shows on every renderer that uses the material.
#include "platform/engine/Color.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace platform {

using Vector4 = std::array<float, 4>;

class Material {
public:
    std::string name;  ///< "Materials/CitySky"
    Color color = Color::White();
    std::string picture;  ///< a picture under data/; empty: none
    /// Named colours a shader reads: a sky uses "_SkyTint" (top) and "_GroundColor" (horizon).
    std::map<std::string, Color, std::less<>> colors;

    void SetVector(std::string_view property, Vector4 value);
    /// The vector last set, or zero.
    Vector4 GetVector(std::string_view property) const;
    bool HasVector(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0) const;
    Color GetColor(std::string_view property, Color fallback) const;

private:
    std::map<std::string, Vector4, std::less<>> vectors;
    std::map<std::string, float, std::less<>> floats;
};

/// The built-in materials: `Load("Materials/CitySky")` reads data/Materials/CitySky.json once
/// ({"color": "#RRGGBB", "picture": "...", "colors": {"_SkyTint": "#..."}, "floats": {...}})
/// and returns the same instance afterwards. Main thread only.
class MaterialLibrary {
public:
    /// Null (and an error logged once) when the file is missing or does not read.
    static Material* Load(std::string_view name);
    /// A material made in code, shared under its name (tests, generated content).
    static Material& Create(std::string_view name);
    static void Clear();
};

}  // namespace platform
