#pragma once
// Implemented by components that follow a dragging pointer (a scrolling list). Once the
// pointer has moved UiInput::DRAG_THRESHOLD pixels from where it went down, the nearest
// object from the one hit upwards with a live drag handler takes the press over: the widget
// that got the down gets its up and no click, and the drag handler gets begin, every move and
// the end. A slider on the way up keeps its own drag.
namespace platform {

struct PointerEvent;

class UiDragHandler {
public:
    virtual ~UiDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace platform
