#pragma once
// Pointer and keyboard input of the UI without a window: a window (or a test, or UiDriver)
// reports pointer down, move and up at screen positions (pixels, origin lower left), typed
// text and keys; each is handled at once, against a fresh layout. One pointer.
//
// The back key (Escape on the desktop) raises backPressed and reads as pressed until the end
// of the frame it fell in (a press between frames: the next frame). A pointer down on an
// interactable input field gives it the focus (typed text goes there); a pointer down
// anywhere else takes the focus away, and Enter ends a one-line field's edit.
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

enum class UiKey { Back, Enter, Backspace };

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
    bool IsPointerDown() const { return down; }
    /// The object that got the pointer down (its handlers get up and drag), or null.
    GameObject* pressedObject() const;

    void EnterText(std::string_view utf8);
    void PressKey(UiKey key);
    bool BackPressedThisFrame() const { return backThisFrame; }
    Event<> backPressed;

    InputField* focused() const { return focus; }
    /// Moves the focus; the field losing it ends its edit (onEndEdit).
    void SetFocus(InputField* field);
    void EndEditing() { SetFocus(nullptr); }

    /// A widget that is disabled or destroyed lets go of the focus, quietly.
    void Forget(const Selectable& widget);
    /// Engine side, at the end of each frame.
    void EndFrame() { backThisFrame = false; }

private:
    template <typename Call>
    void Dispatch(GameObject* target, Call call);

    UiSystem& ui;
    GameObject* pressed = nullptr;
    bool down = false;
    Vector2 pressPosition;
    Vector2 lastPosition;
    InputField* focus = nullptr;
    bool backThisFrame = false;
};

}  // namespace platform
