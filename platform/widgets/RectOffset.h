#pragma once
// Padding inside a layout group, in canvas units. Templates write it as
// [left, right, top, bottom].
#include "platform/prefabs/FieldCodec.h"

namespace platform {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;

    constexpr float horizontal() const { return left + right; }
    constexpr float vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};

template <>
struct FieldCodec<RectOffset> {
    static Outcome<RectOffset> Read(const PrefabJson& value, FieldReadContext&) {
        const auto v = detail::ReadFloats(value, 4, "[left, right, top, bottom]");
        if (!v) return Outcome<RectOffset>::Failure(v.Error());
        return Outcome<RectOffset>::Success(
            {v.Value()[0], v.Value()[1], v.Value()[2], v.Value()[3]});
    }
};

}  // namespace platform
