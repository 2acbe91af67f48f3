#pragma once
// A scrolling list, as the phone's UI has it: dragging inside the viewport (or turning the
// mouse wheel over it) moves `content`, which is kept from leaving a gap at either end (the
// Clamped movement; Unrestricted lets it go anywhere). Released, it glides on and slows by
// decelerationRate. Content that changes size is clamped again right after the layout, before
// anything is drawn or hit. Normalized positions run 0..1 along the hidden length: 0 left or
// bottom, 1 right or top (verticalNormalizedPosition 1 shows the top).
//
// A scrollbar per axis, if given, shows the position and the share in view, and moving it (by
// the pointer or by code) moves the content there in the same frame's late update.
//
// Pair it with a RectMask2D on the viewport so that what is scrolled away is not drawn, and a
// graphic there (an invisible Image) so a drag between the rows has something to hit. The
// content is meant to be a child of the viewport; its moves are in its parent's units.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Vector2.h"
#include "platform/widgets/UiDragHandler.h"
#include "platform/widgets/UiScrollHandler.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class RectTransform;
class Scrollbar;

enum class ScrollMovementType { Unrestricted, Clamped };
constexpr std::array<std::string_view, 2> SCROLL_MOVEMENT_TYPE_NAMES{"Unrestricted", "Clamped"};
constexpr const auto& PrefabEnumNames(ScrollMovementType) {
    return SCROLL_MOVEMENT_TYPE_NAMES;
}

class ScrollRect : public Component, public UiDragHandler, public UiScrollHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  ///< null: its own object's
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  ///< share of the speed kept after one second
    float scrollSensitivity = 1;      ///< canvas units per wheel step
    Scrollbar* horizontalScrollbar = nullptr;
    Scrollbar* verticalScrollbar = nullptr;
    /// The normalized position, raised once at the end of a frame in which it or the sizes
    /// changed.
    Event<Vector2> onValueChanged;

    Vector2 velocity() const { return speed; }  ///< canvas units per second
    void SetVelocity(Vector2 value) { speed = value; }
    void StopMovement() { speed = {}; }
    bool IsDragging() const { return dragging; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const { return NormalizedAlong(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAlong(0, value); }
    float verticalNormalizedPosition() const { return NormalizedAlong(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAlong(1, value); }

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(Vector2 delta, Vector2 screenPoint) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    ~ScrollRect() override;

    /// UiSystem, after each layout: clamps content that changed size; true when it moved the
    /// content (the layout must run again).
    bool AfterLayout();
    /// The lists that are active and enabled in the engine's scenes.
    static std::vector<ScrollRect*> LiveIn(const Engine& engine);

private:
    /// An axis-aligned box in the content's parent space (canvas units).
    struct Box {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Box&) const = default;
    };

    /// The viewport's and the content's boxes as laid out, the content moved by what its
    /// position changed since; false before the first layout.
    bool Boxes(Box& view, Box& contents) const;
    /// The content's box as clamping sees it: content smaller than the view counts as the
    /// view's size, placed by the content's pivot.
    Box Adjusted(const Box& view, const Box& box) const;
    /// How far the content must move back, after moving by `delta`, to leave no gap.
    Vector2 Offset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    /// The content's parent space point under a screen point, if any.
    bool ToParent(Vector2 screenPoint, Vector2& local) const;
    float NormalizedAlong(int axis) const;
    void SetNormalizedAlong(int axis, float value);
    /// Moves the content to where a scrollbar was moved since it was last shown on it.
    void FollowScrollbars();
    void ShowOnScrollbars(const Box& view, const Box& contents);

    Vector2 speed;
    bool dragging = false;
    Vector2 pointerStart;  ///< parent space, where the drag began
    Vector2 contentStart;  ///< the content's anchoredPosition then
    Vector2 laidOutAt;     ///< the content's anchoredPosition at the last layout
    bool laidOut = false;
    // What the last onValueChanged saw (nothing before the first).
    Vector2 prevPosition;
    Box prevView, prevContent;
    std::array<std::optional<float>, 2> shownOnBar;  ///< the value each scrollbar was given
};

}  // namespace platform
