#pragma once
// An axis-aligned rectangle: its lower-left corner and its size. Templates write it as
// [x, y, width, height].
#include "platform/engine/Vector2.h"
#include "platform/prefabs/FieldCodec.h"

namespace platform {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    /// Half-open, as the phone's UI tests points: a shared edge belongs to one side only.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

template <>
struct FieldCodec<Rect> {
    static Outcome<Rect> Read(const PrefabJson& value, FieldReadContext&) {
        const auto v = detail::ReadFloats(value, 4, "[x, y, width, height]");
        if (!v) return Outcome<Rect>::Failure(v.Error());
        return Outcome<Rect>::Success({v.Value()[0], v.Value()[1], v.Value()[2], v.Value()[3]});
    }
};

}  // namespace platform
