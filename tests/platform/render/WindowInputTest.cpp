/*
 * Feeds hand-made SDL events to WindowInput and checks what reaches the UI and what is handed back
 * to the main loop. Pointer, wheel, key and text events act on widgets or on the UI's input state,
 * while window events, quitting and F12 come back as an Action. The fixture lays out two adjoining
 * buttons and sets the window as large as the screen, so positions map one to one unless a test
 * resizes the window. Window positions count y from the top and the UI counts it from the bottom,
 * so many tests write y as 1280 minus the UI's value.
 */
#include "platform/render/WindowInput.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UiScrollHandler.h"
#include "tests/platform/widgets/UiFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace platform;
using platform::test::Counter;
using Action = WindowInput::Action;

// SDL_Event is a union, so the position must go into the member that belongs to the type: motion
// for moves, button for presses and releases.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event Wheel(float y, int atX, int atY, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = y;
    // The whole-number field drops the fraction that preciseY keeps: 0.5 becomes 0 here.
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.mouseX = atX;
    e.wheel.mouseY = atY;
    e.wheel.direction = direction;
    return e;
}

/// Keeps every wheel movement it gets.
class WheelRecorder : public Component, public UiScrollHandler {
public:
    void OnScroll(Vector2 delta, Vector2 screenPoint) override {
        deltas.push_back(delta);
        points.push_back(screenPoint);
    }
    std::vector<Vector2> deltas, points;
};

// The zeroed event leaves key.repeat at 0, so this counts as a fresh press; a test of a held key
// sets repeat itself.
SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

/// Two buttons edge to edge in the middle of a 720x1280 screen: Left spans x 160..360 and
/// Right 360..560, both y 590..690 (lower-left origin).
class WindowInputTest : public platform::test::UiFixture {
protected:
    void SetUp() override {
        canvas = MakeCanvas("Canvas");
        left = MakeButton("Left", canvas->transform(), {260, 640});
        right = MakeButton("Right", canvas->transform(), {460, 640});
        left->onClick.Subscribe([this] { leftClicks(); });
        right->onClick.Subscribe([this] { rightClicks(); });
        // Same size as the screen, so one window point is one UI unit.
        input.SetWindowSize(720, 1280);
    }
    /// A click at a window position (origin upper left).
    void Click(int x, int y) {
        input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, x, y));
        input.Handle(Mouse(SDL_MOUSEBUTTONUP, x, y));
    }

    Canvas* canvas = nullptr;
    Button* left = nullptr;
    Button* right = nullptr;
    Counter leftClicks, rightClicks;
    WindowInput input{ui};
};

TEST_F(WindowInputTest, AClickAtAButtonsCentreClicksItAndNotItsNeighbour) {
    Click(260, 1280 - 640);
    EXPECT_EQ(leftClicks.count, 1);
    EXPECT_EQ(rightClicks.count, 0);
    // The last pixel column of Left and the first of Right.
    Click(359, 640);
    // The shared edge x = 360 belongs to Right alone; Left's count of 2 comes from the centre and
    // from column 359.
    Click(360, 640);
    EXPECT_EQ(leftClicks.count, 2);
    EXPECT_EQ(rightClicks.count, 1);
}

TEST_F(WindowInputTest, WindowYIsFlippedIntoTheUisLowerLeftOrigin) {
    // Right moves up to y 1000 from the bottom: 280 from the window's top.
    right->GetComponent<RectTransform>()->anchoredPosition = {460, 1000};
    Click(460, 1280 - 1000);
    EXPECT_EQ(rightClicks.count, 1);
    // Without the flip this click would hit Right at y 1000. Flipped, it lands near y 280, far
    // below the button's 950..1050, so the count stays at 1.
    Click(460, 1000);
    EXPECT_EQ(rightClicks.count, 1);
}

TEST_F(WindowInputTest, AWindowSmallerThanTheScreenScalesPointerPositions) {
    input.SetWindowSize(360, 640);  // a high-density display: two pixels per point
    // Scaled by 720 / 360 = 2, x 130 lands near 260 and y 320 near 640, the centre of Left.
    // Unscaled, x 130 would miss both buttons.
    Click(130, 320);
    EXPECT_EQ(leftClicks.count, 1);
    Click(230, 320);
    EXPECT_EQ(rightClicks.count, 1);
}

TEST_F(WindowInputTest, PressAndReleaseOnDifferentButtonsClicksNeither) {
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 260, 640));
    // The pointer is already over Right when the button comes up, yet Right gets no click because
    // the press began on Left.
    input.Handle(Mouse(SDL_MOUSEMOTION, 460, 640));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 460, 640));
    EXPECT_EQ(leftClicks.count + rightClicks.count, 0);
}

TEST_F(WindowInputTest, OtherMouseButtonsAreNotTheFinger) {
    SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, 260, 640), up = Mouse(SDL_MOUSEBUTTONUP, 260, 640);
    down.button.button = up.button.button = SDL_BUTTON_RIGHT;
    input.Handle(down);
    input.Handle(up);
    EXPECT_EQ(leftClicks.count, 0);
}

TEST_F(WindowInputTest, DraggingMovesASliderLikeASwipe) {
    // The track spans x 160..560 at 300 from the bottom, which is window y 1280 - 300 = 980.
    RectTransform* rect = Place("Slider", canvas->transform(), {360, 300}, {400, 40});
    auto* slider = rect->gameObject().AddComponent<Slider>();
    rect->gameObject().AddComponent<Image>();
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 200, 980));
    // The press alone sets the value: (200 - 160) / 400 = 0.1. The tolerance of 0.01 is 4 pixels
    // of track, which absorbs the half-pixel offset of pointer positions.
    EXPECT_NEAR(slider->value, 0.1f, 0.01f);
    input.Handle(Mouse(SDL_MOUSEMOTION, 480, 980));
    // (480 - 160) / 400 = 0.8.
    EXPECT_NEAR(slider->value, 0.8f, 0.01f);
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 480, 980));
}

TEST_F(WindowInputTest, TheWheelScrollsWhatLiesUnderThePointerUpAwayFromThePlayer) {
    // Only Left records, so the third wheel event, aimed at Right, must leave no entry.
    auto* recorder = left->gameObject().AddComponent<WheelRecorder>();
    input.Handle(Wheel(-2, 260, 640));
    input.Handle(Wheel(1, 260, 640, SDL_MOUSEWHEEL_FLIPPED));
    input.Handle(Wheel(3, 460, 640));
    ASSERT_EQ(recorder->deltas.size(), 2u) << "a wheel over Right does not reach Left";
    EXPECT_FLOAT_EQ(recorder->deltas[0].y, -2);
    EXPECT_FLOAT_EQ(recorder->deltas[1].y, -1) << "a flipped wheel is turned back";
    // A position means the centre of its pixel: x is 260 + 0.5, and y is 1280 - 640 - 0.5 = 639.5.
    EXPECT_FLOAT_EQ(recorder->points[0].x, 260.5f);
    EXPECT_FLOAT_EQ(recorder->points[0].y, 639.5f);
}

TEST_F(WindowInputTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    Counter backs;
    ui.input().backPressed.Subscribe([&backs] { backs(); });
    input.Handle(Key(SDLK_ESCAPE));
    EXPECT_TRUE(ui.input().BackPressedThisFrame());
    input.Handle(Key(SDLK_AC_BACK));
    SDL_Event held = Key(SDLK_ESCAPE);
    held.key.repeat = 1;  // a key held down repeats; the back key fires once
    input.Handle(held);
    // Escape and the Android key count once each; the repeated Escape adds nothing.
    EXPECT_EQ(backs.count, 2);
}

TEST_F(WindowInputTest, TypedTextGoesToTheFocusedFieldAndBackspaceEditsIt) {
    RectTransform* rect = Place("Field", canvas->transform(), {360, 300}, {400, 80});
    rect->gameObject().AddComponent<Image>();
    auto* label = GameObject::Create("Text", &rect->transform())->AddComponent<Text>();
    auto* field = rect->gameObject().AddComponent<InputField>();
    field->textComponent = label;
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // SDL keeps the text in a small fixed array inside the event, so a test string has to fit
    // there with its terminator.
    std::strcpy(typed.text.text, "ab");
    input.Handle(typed);
    EXPECT_EQ(field->text, "") << "no field has the focus yet";
    // The click on the field's centre gives it the focus; the same typed event is then sent again.
    Click(360, 1280 - 300);
    ASSERT_TRUE(field->isFocused());
    input.Handle(typed);
    input.Handle(Key(SDLK_BACKSPACE));
    // "ab" less one character. Had the text typed before the focus been kept, this would read
    // "aba".
    EXPECT_EQ(field->text, "a");
    input.Handle(Key(SDLK_RETURN));
    EXPECT_FALSE(field->isFocused()) << "Enter ends a one-line field's edit";
}

TEST_F(WindowInputTest, WindowEventsBecomeTheLoopsActions) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(input.Handle(quit), Action::Quit);
    EXPECT_EQ(input.Handle(Window(SDL_WINDOWEVENT_CLOSE)), Action::Quit);
    EXPECT_EQ(input.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED)), Action::Resized);
    EXPECT_EQ(input.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST)), Action::FocusLost);
    EXPECT_EQ(input.Handle(Window(SDL_WINDOWEVENT_MINIMIZED)), Action::Minimised);
    EXPECT_EQ(input.Handle(Window(SDL_WINDOWEVENT_RESTORED)), Action::Restored);
    EXPECT_EQ(input.Handle(Key(SDLK_F12)), Action::Screenshot);
    // An ordinary key asks nothing of the loop, even one that the UI tracks as held.
    EXPECT_EQ(input.Handle(Key(SDLK_a)), Action::None);
}

}  // namespace

namespace {

// Differs from Key only in the type, so a press and its release name the same key code.
SDL_Event KeyUp(SDL_Keycode key) {
    SDL_Event e = Key(key);
    e.type = SDL_KEYUP;
    return e;
}

SDL_Event Focus(Uint8 change) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = change;
    return e;
}

TEST_F(WindowInputTest, DrivingKeysAreHeldUntilTheirKeyUpOrTheFocusGoes) {
    // Each direction has two keys, an arrow and a letter, that set the same UiKey.
    const struct {
        SDL_Keycode key;
        UiKey held;
    } cases[] = {{SDLK_UP, UiKey::Up},       {SDLK_w, UiKey::Up},      {SDLK_DOWN, UiKey::Down},
                 {SDLK_s, UiKey::Down},      {SDLK_LEFT, UiKey::Left}, {SDLK_a, UiKey::Left},
                 {SDLK_RIGHT, UiKey::Right}, {SDLK_d, UiKey::Right}};
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        // Also proves that the previous row let go: Up and w share UiKey::Up, so a missed release
        // of the first would show when the second starts.
        EXPECT_FALSE(ui.input().IsKeyHeld(c.held));
        EXPECT_EQ(input.Handle(Key(c.key)), Action::None);
        EXPECT_TRUE(ui.input().IsKeyHeld(c.held));
        input.Handle(KeyUp(c.key));
        EXPECT_FALSE(ui.input().IsKeyHeld(c.held));
    }
    // No key-up follows these two presses, so only the loss of focus can clear them.
    input.Handle(Key(SDLK_UP));
    input.Handle(Key(SDLK_LEFT));
    // Driving keys must not count as the back key; this also gives the Escape below a clean start.
    EXPECT_FALSE(ui.input().BackPressedThisFrame());
    EXPECT_EQ(input.Handle(Focus(SDL_WINDOWEVENT_FOCUS_LOST)), Action::FocusLost);
    EXPECT_FALSE(ui.input().IsKeyHeld(UiKey::Up));
    EXPECT_FALSE(ui.input().IsKeyHeld(UiKey::Left));
    // Losing the focus clears held keys but does not stop later presses from being handled.
    input.Handle(Key(SDLK_ESCAPE));
    EXPECT_TRUE(ui.input().BackPressedThisFrame());
}

}  // namespace
