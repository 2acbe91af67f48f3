/*
 * Turns drags, wheel steps, glides and scrollbar moves into a new anchoredPosition for the
 * content. Drags, wheel steps and glides pass through Offset, which compares the content's box
 * with the view's, both in the content's parent space, and returns the correction that closes a
 * gap. The boxes come from the last layout, and Boxes adds what the content has moved since
 * AfterLayout recorded its position. OnLateUpdate ties it together: it takes over moved
 * scrollbars, glides, measures the drag's speed, raises the event and writes the outcome back to
 * the scrollbars.
 */
#include "platform/widgets/ScrollRect.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LiveComponents.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/PointerEvent.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Scrollbar.h"
#include "platform/widgets/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// A function-local static is built on first use, so registration does not depend on the order in
// which statics of different files start.
LiveComponents<ScrollRect>& Live() {
    static LiveComponents<ScrollRect> lists;
    return lists;
}

constexpr float SLACK = 0.001f;     ///< canvas units a gap may have before it is closed
constexpr float MIN_SPEED = 1;      ///< canvas units per second below which a glide stops
constexpr float SPEED_FOLLOW = 10;  ///< per second: how fast the drag's speed follows the finger

float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

// OnDisable removes it too; doing it again here keeps a pointer to a destroyed list out of the
// static registry.
ScrollRect::~ScrollRect() {
    Live().Remove(this);
}

void ScrollRect::OnEnable() {
    Live().Add(this);
    // A position recorded before the list was disabled may be stale, so Boxes adds no movement
    // until AfterLayout records a new one.
    laidOut = false;
}

void ScrollRect::OnDisable() {
    Live().Remove(this);
    dragging = false;
    speed = {};
}

std::vector<ScrollRect*> ScrollRect::LiveIn(const Engine& engine) {
    return Live().In(engine);
}

// An axis that is switched off keeps its present coordinate, so callers can compute both axes and
// leave the filtering to this.
void ScrollRect::SetContentPosition(Vector2 position) {
    if (!content) return;
    if (!horizontal) position.x = content->anchoredPosition.x;
    if (!vertical) position.y = content->anchoredPosition.y;
    content->anchoredPosition = position;
}

// Fails without content, without a parent, or when the parent has no placement or the point cannot
// be mapped; `local` is then left untouched.
bool ScrollRect::ToParent(Vector2 screenPoint, Vector2& local) const {
    const Transform* up = content ? content->transform().parent() : nullptr;
    const auto parent = up ? UiLayout::PlacementOf(up->gameObject()) : std::nullopt;
    const auto mapped = parent ? parent->ScreenToLocal(screenPoint) : std::nullopt;
    if (!mapped) return false;
    local = *mapped;
    return true;
}

bool ScrollRect::Boxes(Box& view, Box& contents) const {
    const RectTransform* viewRect =
        viewport ? viewport : gameObject().GetComponent<RectTransform>();
    if (!content || !viewRect || !content->IsLaidOut() || !viewRect->IsLaidOut()) return false;
    auto boxOf = [this](const UiPlacement& placement, Box& box) {
        bool first = true;
        // All four corners are needed because a rotated rectangle has its extremes at any of them;
        // the first one seeds the box.
        for (const Vector2& corner : placement.ScreenCorners()) {
            Vector2 p;
            if (!ToParent(corner, p)) return false;
            box.min = first ? p : Vector2{std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
            box.max = first ? p : Vector2{std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
            first = false;
        }
        return true;
    };
    if (!boxOf(viewRect->placement(), view) || !boxOf(content->placement(), contents)) return false;
    // The layout placed the content where it was then; it has moved since by this much.
    if (laidOut) {
        const Vector2 moved = content->anchoredPosition - laidOutAt;
        contents.min += moved;
        contents.max += moved;
    }
    return true;
}

ScrollRect::Box ScrollRect::Adjusted(const Box& view, const Box& box) const {
    // Content smaller than the view counts as the view's size, kept around its pivot: a short
    // list stays at its top (pivot 1) rather than floating anywhere inside.
    Vector2 size = box.size();
    Vector2 center = (box.min + box.max) / 2;
    const Vector2 excess = view.size() - size;
    for (int axis = 0; axis < 2; ++axis) {
        if (At(excess, axis) <= 0) continue;
        // For example, view 0..100 and content 60..100 with pivot 1: the excess is 60, the centre
        // goes from 80 to 80 - 60 * 0.5 = 50, and the box becomes 0..100, which needs no
        // correction.
        At(center, axis) -= At(excess, axis) * (At(content->pivot, axis) - 0.5f);
        At(size, axis) = At(view.size(), axis);
    }
    return {center - size / 2, center + size / 2};
}

// `delta` is measured from the present position, so a zero delta asks whether there is a gap
// already. Unrestricted movement, a missing layout and a switched-off axis all give 0.
Vector2 ScrollRect::Offset(Vector2 delta) const {
    Box view, box;
    if (movementType == ScrollMovementType::Unrestricted || !Boxes(view, box)) return {};
    const Box adjusted = Adjusted(view, box);
    const Vector2 min = adjusted.min + delta;
    const Vector2 max = adjusted.max + delta;
    Vector2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        const float toMin = At(view.min, axis) - At(min, axis);
        const float toMax = At(view.max, axis) - At(max, axis);
        // With the view at 0..100 and content at 20..320, toMin is -20 and the content goes back
        // by 20. The adjusted box is at least as long as the view, so closing one end does not
        // open the other.
        if (toMin < -SLACK)
            At(offset, axis) = toMin;
        else if (toMax > SLACK)
            At(offset, axis) = toMax;
    }
    return offset;
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    if (!IsActiveAndEnabled() || !content) return;
    // When the point cannot be mapped the drag never starts, and OnDrag then ignores the moves
    // that follow.
    if (!ToParent(event.position, pointerStart)) return;
    speed = {};
    contentStart = content->anchoredPosition;
    dragging = true;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    Vector2 at;
    if (!dragging || !content || !ToParent(event.position, at)) return;
    // Measured from the start of the drag rather than from the last event, so clamping loses
    // nothing: a finger 50 units past the end that comes back 20 still leaves the content at the
    // end.
    Vector2 position = contentStart + (at - pointerStart);
    position += Offset(position - content->anchoredPosition);
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    // The speed is kept, and the next OnLateUpdate begins the glide with it.
    dragging = false;
}

void ScrollRect::OnScroll(Vector2 delta, Vector2) {
    if (!IsActiveAndEnabled() || !content) return;
    // The wheel turned up shows what lies above: the content moves down.
    delta.y = -delta.y;
    // A list that scrolls along one axis also takes the other wheel direction when that is the
    // stronger one, so a sideways wheel still moves a vertical list.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    speed = {};
    Vector2 position = content->anchoredPosition + delta * scrollSensitivity;
    position += Offset(position - content->anchoredPosition);
    SetContentPosition(position);
}

void ScrollRect::OnLateUpdate() {
    if (!content) return;
    // Has to come before ShowOnScrollbars, which would overwrite the value a scrollbar was moved
    // to.
    FollowScrollbars();
    const float dt = engine().time.unscaledDeltaTime;
    if (dt > 0 && !dragging && (Offset({}) != Vector2{} || speed != Vector2{})) {
        Vector2 position = content->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = At(speed, axis);
            // The power makes the slowing independent of the frame rate: at 0.135 a speed of 1000
            // falls to about 367 after half a second, in however many steps. Without inertia only
            // the correction below moves the content.
            v = inertia ? v * std::pow(decelerationRate, dt) : 0;
            if (std::fabs(v) < MIN_SPEED) v = 0;
            At(position, axis) += v * dt;
        }
        const Vector2 back = Offset(position - content->anchoredPosition);
        // Gliding into an end stops there.
        if (back.x != 0) speed.x = 0;
        if (back.y != 0) speed.y = 0;
        SetContentPosition(position + back);
    }
    if (dt > 0 && dragging && inertia) {
        // prevPosition still holds the content's place at the end of the previous frame. A finger
        // held still gives 0 here, so the speed fades before release; with dt 0.02 the blend
        // covers a fifth of the difference.
        const Vector2 now = (content->anchoredPosition - prevPosition) / dt;
        speed = Vector2::Lerp(speed, now, std::min(1.0f, dt * SPEED_FOLLOW));
    }
    Box view, box;
    if (!Boxes(view, box)) return;
    if (view != prevView || box != prevContent || content->anchoredPosition != prevPosition) {
        // Stored before the event is raised, so content moved by a handler counts as a change in
        // the next frame.
        prevView = view;
        prevContent = box;
        prevPosition = content->anchoredPosition;
        onValueChanged.Raise(normalizedPosition());
    }
    ShowOnScrollbars(view, box);
}

void ScrollRect::FollowScrollbars() {
    const std::array<Scrollbar*, 2> bars{horizontalScrollbar, verticalScrollbar};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[static_cast<size_t>(axis)];
        const auto& shown = shownOnBar[static_cast<size_t>(axis)];
        // Nothing is taken over until the bar has been shown a value once, so its initial value
        // does not move the content.
        if (bar && shown && bar->value != *shown) SetNormalizedAlong(axis, bar->value);
    }
}

void ScrollRect::ShowOnScrollbars(const Box& view, const Box& contents) {
    const std::array<Scrollbar*, 2> bars{horizontalScrollbar, verticalScrollbar};
    const Box adjusted = Adjusted(view, contents);
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[static_cast<size_t>(axis)];
        if (!bar) continue;
        const float length = At(adjusted.size(), axis);
        // A view of 100 over content of 400 gives a handle of 0.25; content shorter than the view
        // gives 1.
        bar->SetSize(length > 0 ? At(view.size(), axis) / length : 1.0f);
        bar->SetValueWithoutNotify(NormalizedAlong(axis));
        // Read back from the bar because it clamps: a position of 1.2 is shown as 1, and
        // remembering 1.2 would look like a move by the user.
        shownOnBar[static_cast<size_t>(axis)] = bar->value;
    }
}

bool ScrollRect::AfterLayout() {
    if (!content) return false;
    // Recorded before Offset is called, so that Boxes finds no movement to add to the fresh
    // placement.
    laidOutAt = content->anchoredPosition;
    laidOut = true;
    if (dragging) return false;  // the drag clamps each move itself
    const Vector2 offset = Offset({});
    if (offset == Vector2{}) return false;
    if (offset.x != 0) speed.x = 0;
    if (offset.y != 0) speed.y = 0;
    const Vector2 before = content->anchoredPosition;
    SetContentPosition(before + offset);
    return content->anchoredPosition != before;
}

float ScrollRect::NormalizedAlong(int axis) const {
    Box view, box;
    if (!Boxes(view, box)) return 0;
    box = Adjusted(view, box);
    // Nothing hidden: 0, as on the phone, unless the content was pushed past the view's start.
    const float hidden = At(box.size(), axis) - At(view.size(), axis);
    if (hidden <= 0) return At(view.min, axis) > At(box.min, axis) ? 1.0f : 0.0f;
    // View 0..100 and content -150..150: 200 units are hidden, 150 of them before the view's
    // start, which gives 0.75.
    return (At(view.min, axis) - At(box.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedAlong(int axis, float value) {
    Box view, box;
    if (!content || !Boxes(view, box) || std::isnan(value)) return;
    box = Adjusted(view, box);
    const float hidden = std::max(0.0f, At(box.size(), axis) - At(view.size(), axis));
    // The inverse of NormalizedAlong: with view 0..100, content -150..150 and value 1, the
    // content's start belongs at -200, so it moves by -50.
    const float wantedMin = At(view.min, axis) - std::clamp(value, 0.0f, 1.0f) * hidden;
    Vector2 position = content->anchoredPosition;
    At(position, axis) += wantedMin - At(box.min, axis);
    At(speed, axis) = 0;
    content->anchoredPosition = position;  // even on an axis the pointer may not move
}

Vector2 ScrollRect::normalizedPosition() const {
    return {NormalizedAlong(0), NormalizedAlong(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedAlong(0, value.x);
    SetNormalizedAlong(1, value.y);
}

KV_REGISTER_COMPONENT(ScrollRect, f.Field("content", &ScrollRect::content),
                      f.Field("viewport", &ScrollRect::viewport),
                      f.Field("horizontal", &ScrollRect::horizontal),
                      f.Field("vertical", &ScrollRect::vertical),
                      f.Field("movementType", &ScrollRect::movementType),
                      f.Field("inertia", &ScrollRect::inertia),
                      f.Field("decelerationRate", &ScrollRect::decelerationRate),
                      f.Field("scrollSensitivity", &ScrollRect::scrollSensitivity),
                      f.Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar),
                      f.Field("verticalScrollbar", &ScrollRect::verticalScrollbar));

}  // namespace platform
