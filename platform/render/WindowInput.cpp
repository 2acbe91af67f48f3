/*
 * Translates one SDL event per call: Handle passes input straight on to the UI and returns an
 * Action only for what the window loop has to deal with. Pointer and wheel positions first go
 * through ToScreen, which relies on the size last given to SetWindowSize. Driving keys are tracked
 * as held or released, while the editing and back keys are sent as single presses.
 */
#include "platform/render/WindowInput.h"

#include "platform/widgets/UiSystem.h"

#include <SDL.h>

#include <optional>

namespace platform {
namespace {

/// The held driving key of an SDL key: the arrows and W/A/S/D.
std::optional<UiKey> DrivingKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
        case SDLK_w:
            return UiKey::Up;
        case SDLK_DOWN:
        case SDLK_s:
            return UiKey::Down;
        case SDLK_LEFT:
        case SDLK_a:
            return UiKey::Left;
        case SDLK_RIGHT:
        case SDLK_d:
            return UiKey::Right;
        default:
            return std::nullopt;
    }
}

}  // namespace

void WindowInput::SetWindowSize(int widthPoints, int heightPoints) {
    windowWidth = widthPoints;
    windowHeight = heightPoints;
}

Vector2 WindowInput::ToScreen(int x, int y) const {
    const UiScreen& screen = ui.screen();
    // Before a window size is set the scale is 1. For an 800 by 600 window on a 1600 by 1200
    // screen both scales are 2, so a click at (0, 0) lands at (1, 1199): y is flipped because the
    // UI counts from the bottom.
    const float sx =
        windowWidth > 0 ? static_cast<float>(screen.width()) / static_cast<float>(windowWidth) : 1;
    const float sy = windowHeight > 0
                         ? static_cast<float>(screen.height()) / static_cast<float>(windowHeight)
                         : 1;
    // Pixel centres: a click on the top-left pixel lands at (0.5, height - 0.5).
    return {(static_cast<float>(x) + 0.5f) * sx,
            static_cast<float>(screen.height()) - (static_cast<float>(y) + 0.5f) * sy};
}

WindowInput::Action WindowInput::Handle(const SDL_Event& event) {
    UiInput& input = ui.input();
    switch (event.type) {
        case SDL_QUIT:
            return Action::Quit;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                input.PointerDown(ToScreen(event.button.x, event.button.y));
            return Action::None;
        case SDL_MOUSEMOTION:
            // Movement without a press is dropped, as a finger has no hover.
            if (input.IsPointerDown()) input.PointerMove(ToScreen(event.motion.x, event.motion.y));
            return Action::None;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                input.PointerUp(ToScreen(event.button.x, event.button.y));
            return Action::None;
        case SDL_MOUSEWHEEL: {
            // SDL gives y positive away from the player; a flipped wheel reports it reversed.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // The flip applies to both axes, so a reversed wheel scrolls the same way as a normal
            // one.
            input.Scroll({event.wheel.preciseX * flip, event.wheel.preciseY * flip},
                         ToScreen(event.wheel.mouseX, event.wheel.mouseY));
            return Action::None;
        }
        case SDL_TEXTINPUT:
            input.EnterText(event.text.text);
            return Action::None;
        case SDL_KEYUP:
            // Releases pass even while a field has focus; otherwise a key held when the field
            // gained focus would stay held.
            if (auto key = DrivingKey(event.key.keysym.sym)) input.SetKeyHeld(*key, false);
            return Action::None;
        case SDL_KEYDOWN:
            // Handled before the other keys, and returns even when a field is focused: the letter
            // itself arrives separately as SDL_TEXTINPUT.
            if (auto key = DrivingKey(event.key.keysym.sym)) {
                // Letters typed into a field do not drive.
                if (!input.focused()) input.SetKeyHeld(*key, true);
                return Action::None;
            }
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    // Auto-repeat is ignored, so holding the key goes back one step and not
                    // through several screens.
                    if (!event.key.repeat) input.PressKey(UiKey::Back);
                    return Action::None;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    // Enter and Backspace let auto-repeat through, so holding Backspace sends one
                    // press after another.
                    input.PressKey(UiKey::Enter);
                    return Action::None;
                case SDLK_BACKSPACE:
                    input.PressKey(UiKey::Backspace);
                    return Action::None;
                case SDLK_F12:
                    // One screenshot per press, however long the key is held.
                    return event.key.repeat ? Action::None : Action::Screenshot;
                default:
                    return Action::None;
            }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return Action::Quit;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The new size is not stored here: ToScreen keeps scaling by the old one until
                    // the caller uses SetWindowSize.
                    return Action::Resized;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Without this a key held while switching windows would remain held after the
                    // return.
                    input.ReleaseAllKeys();  // its key-up events go to another window
                    return Action::FocusLost;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return Action::FocusGained;
                case SDL_WINDOWEVENT_MINIMIZED:
                    return Action::Minimised;
                case SDL_WINDOWEVENT_RESTORED:
                    return Action::Restored;
                default:
                    return Action::None;
            }
        default:
            return Action::None;
    }
}

}  // namespace platform
