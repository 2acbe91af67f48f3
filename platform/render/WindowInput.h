#pragma once
// Turns window events into the UI's input, as a phone would deliver them: the left mouse
// button is the finger (press, drag, release), the wheel scrolls what lies under the pointer,
// typed text goes to the focused input field, Escape (and the Android back key) is the back
// key, Enter and Backspace edit the field, the arrows and W/A/S/D are held driving keys. It also
// reports what the window loop itself must act on: quitting, a new size, a screenshot.
#include "platform/engine/Vector2.h"

union SDL_Event;

namespace platform {

class UiSystem;

class WindowInput {
public:
    enum class Action {
        None,
        Quit,
        Resized,
        Screenshot,
        FocusLost,
        FocusGained,
        Minimised,
        Restored
    };

    explicit WindowInput(UiSystem& ui) : ui(ui) {}

    /// The window's size in its own coordinates (points), which mouse positions use; the
    /// UI screen's size is in pixels, and the two differ on high-density displays.
    void SetWindowSize(int widthPoints, int heightPoints);
    Action Handle(const SDL_Event& event);
    /// A window position (points, origin upper left) as a UI screen point (pixels, lower left).
    Vector2 ToScreen(int x, int y) const;

private:
    UiSystem& ui;
    int windowWidth = 0;
    int windowHeight = 0;
};

}  // namespace platform
