#pragma once
// Which UI roles a component plays, looked up by its dynamic type once per type: the layout
// pass and the hit test ask this for every component of every object each frame, and a
// dynamic_cast there costs more than the rest of the pass.
#include "platform/engine/Component.h"

#include <cstdint>
#include <type_traits>

namespace platform {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectTransform;
class Selectable;

class UiKinds {
public:
    enum Kind : uint16_t {
        RECT_TRANSFORM = 1 << 0,
        CANVAS = 1 << 1,
        CANVAS_GROUP = 1 << 2,
        GRAPHIC = 1 << 3,
        LAYOUT_GROUP = 1 << 4,
        SIZE_FITTER = 1 << 5,
        LAYOUT_ELEMENT = 1 << 6,
        SELECTABLE = 1 << 7,
        POINTER_HANDLER = 1 << 8,
        RAYCAST_FILTER = 1 << 9,
    };

    static uint16_t Of(const Component& component);
    static bool Is(const Component& component, Kind kind) { return (Of(component) & kind) != 0; }

    /// The component as T when it plays T's role (T one of the component classes above, each
    /// a Component by single inheritance, so the static_cast is exact). The interfaces
    /// (pointer handler, raycast filter) need a dynamic_cast once Is() says yes.
    /// As(), with the kind already looked up.
    template <typename T>
    static T* As(Component* component, uint16_t kind) {
        return (kind & KindOf<std::remove_cv_t<T>>()) ? static_cast<T*>(component) : nullptr;
    }
    template <typename T>
    static T* As(Component* component) {
        return component && Is(*component, KindOf<std::remove_cv_t<T>>())
                   ? static_cast<T*>(component)
                   : nullptr;
    }
    template <typename T>
    static const T* As(const Component* component) {
        return component && Is(*component, KindOf<std::remove_cv_t<T>>())
                   ? static_cast<const T*>(component)
                   : nullptr;
    }

    template <typename T>
    static constexpr Kind KindOf() {
        if constexpr (std::is_same_v<T, RectTransform>) {
            return RECT_TRANSFORM;
        } else if constexpr (std::is_same_v<T, Canvas>) {
            return CANVAS;
        } else if constexpr (std::is_same_v<T, CanvasGroup>) {
            return CANVAS_GROUP;
        } else if constexpr (std::is_same_v<T, Graphic>) {
            return GRAPHIC;
        } else if constexpr (std::is_same_v<T, LayoutGroup>) {
            return LAYOUT_GROUP;
        } else if constexpr (std::is_same_v<T, ContentSizeFitter>) {
            return SIZE_FITTER;
        } else if constexpr (std::is_same_v<T, LayoutElement>) {
            return LAYOUT_ELEMENT;
        } else {
            static_assert(std::is_same_v<T, Selectable>, "not a kind UiKinds knows");
            return SELECTABLE;
        }
    }
};

}  // namespace platform
