#pragma once
// Pointer and keyboard input of the UI without a window: a window (or a test, or UiDriver)
// reports pointer down, move and up at screen positions (pixels, origin lower left), typed
// text and keys; each is handled at once, against a fresh layout. One pointer.
//
// A press that moves DRAG_THRESHOLD pixels turns into a drag when a drag handler lies above
// what it hit (a scrolling list, see UiDragHandler): the pressed widget is let go without a
// click. A tap that stays within the threshold clicks as before. Scroll() sends the mouse
// wheel to the nearest scroll handler under the pointer.
//
// The back key (Escape on the desktop) raises backPressed and reads as pressed until the end
// of the frame it fell in (a press between frames: the next frame). A pointer down on an
// interactable input field gives it the focus (typed text goes there); a pointer down
// anywhere else takes the focus away, and Enter ends a one-line field's edit.
//
// The driving keys (Up, Down, Left, Right) are held: down until their key goes up, or until
// the window loses the focus (ReleaseAllKeys). Without a window nothing is held unless set.
#include "platform/engine/Event.h"
#include "platform/engine/Vector2.h"

#include <string_view>

namespace platform {

class GameObject;
class InputField;
class Selectable;
class UiSystem;
class UiPointerHandler;
struct PointerEvent;

enum class UiKey { Back, Enter, Backspace, Up, Down, Left, Right };

class UiInput {
public:
    explicit UiInput(UiSystem& system) : ui(system) {}
    UiInput(const UiInput&) = delete;
    UiInput& operator=(const UiInput&) = delete;

    void PointerDown(Vector2 screenPoint);
    void PointerMove(Vector2 screenPoint);
    void PointerUp(Vector2 screenPoint);
    void Tap(Vector2 screenPoint) {
        PointerDown(screenPoint);
        PointerUp(screenPoint);
    }
    /// `delta` in wheel steps, y positive when the wheel turns away from the player; at the
    /// pointer's last position, or at `screenPoint`.
    void Scroll(Vector2 delta) { Scroll(delta, lastPosition); }
    void Scroll(Vector2 delta, Vector2 screenPoint);
    bool IsPointerDown() const { return down; }
    /// Where the pointer was last reported (pressed, moved or released).
    Vector2 pointerPosition() const { return lastPosition; }
    /// The press has turned into a drag.
    bool IsDragging() const { return down && dragging; }
    /// The object that got the pointer down (its handlers get up and drag), or null.
    GameObject* pressedObject() const;

    void EnterText(std::string_view utf8);
    void PressKey(UiKey key);
    bool BackPressedThisFrame() const { return backThisFrame; }
    void SetKeyHeld(UiKey key, bool held);
    bool IsKeyHeld(UiKey key) const;
    void ReleaseAllKeys() { heldKeys = 0; }
    Event<> backPressed;

    InputField* focused() const { return focus; }
    /// Moves the focus; the field losing it ends its edit (onEndEdit).
    void SetFocus(InputField* field);
    void EndEditing() { SetFocus(nullptr); }

    /// A widget that is disabled or destroyed lets go of the focus, quietly.
    void Forget(const Selectable& widget);
    /// Engine side, at the end of each frame.
    void EndFrame() { backThisFrame = false; }

    static constexpr float DRAG_THRESHOLD = 10;  ///< pixels a press moves before it drags

private:
    template <typename Call>
    void Dispatch(GameObject* target, Call call);
    template <typename Call>
    void DispatchDrag(Call call);
    void BeginDrag(const PointerEvent& event);

    UiSystem& ui;
    GameObject* pressed = nullptr;
    GameObject* dragTarget = nullptr;  ///< what a drag of this press would go to, or null
    bool dragging = false;
    bool down = false;
    Vector2 pressPosition;
    Vector2 lastPosition;
    InputField* focus = nullptr;
    bool backThisFrame = false;
    unsigned heldKeys = 0;  ///< one bit per UiKey
};

}  // namespace platform
