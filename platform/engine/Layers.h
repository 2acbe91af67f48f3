#pragma once
// The 32 object layers by name and the masks built from them. Names come from the scene data;
// the first layers match the names the game's templates use.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class Layers {
public:
    static constexpr int COUNT = 32;

    /// The layer index of a name, or -1.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetName(int layer, std::string name);

    /// A mask of the named layers; unknown names add nothing.
    template <typename... Names>
    static uint32_t GetMask(Names... names) {
        uint32_t mask = 0;
        ((mask |= MaskOf(NameToLayer(names))), ...);
        return mask;
    }
    static constexpr uint32_t MaskOf(int layer) {
        return layer >= 0 && layer < COUNT ? (1u << layer) : 0u;
    }
    static constexpr uint32_t ALL = 0xFFFFFFFFu;

private:
    static std::array<std::string, COUNT>& Names();
};

}  // namespace platform
