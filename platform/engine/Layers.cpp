/*
 * Keeps one process-wide table of layer names and looks it up in both directions, with
 * out-of-range indices read as empty and ignored on write.
 */
#include "platform/engine/Layers.h"

namespace platform {

std::array<std::string, Layers::COUNT>& Layers::Names() {
    static std::array<std::string, COUNT> names = {"Default", "TransparentFX", "Ignore Raycast",
                                                   "",        "Water",         "UI"};
    return names;
}

int Layers::NameToLayer(std::string_view name) {
    // Layers 6 to 31 start as empty strings, so an empty query would otherwise match an unnamed
    // layer.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < COUNT; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < COUNT ? Names()[static_cast<size_t>(layer)] : std::string();
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < COUNT) Names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace platform
