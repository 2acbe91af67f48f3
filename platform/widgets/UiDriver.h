#pragma once
// Operates the UI the way a player would, for tests and flows: finds widgets by object path
// from the roots of the active scene (then of the objects kept across loads), and clicks,
// types, toggles and slides through the same hit testing as a finger at the element's
// centre, so a covered, hidden or non-interactable widget is not operated. Every failure is a
// value whose message names the path and what was found instead:
//     SignupScreen/Content/Continue: not found; SignupScreen/Content has Back, Title
//     SignupScreen/Content/Continue: covered at (360, 640) by InformationPopup/Overlay
#include "platform/engine/GameObject.h"
#include "platform/engine/Outcome.h"
#include "platform/engine/Vector2.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace platform {

class UiSystem;

class UiDriver {
public:
    struct ShownCanvas {
        std::string path;
        int sortingOrder = 0;
    };

    explicit UiDriver(UiSystem& ui) : ui(ui) {}

    /// Active or not; destroyed objects are gone.
    Outcome<GameObject*> Find(std::string_view path) const;
    /// The first component of type T on the object at `path`.
    template <typename T>
    Outcome<T*> Get(std::string_view path) const {
        auto found = Find(path);
        if (!found) return Outcome<T*>::Failure(found.Error());
        if (T* component = found.Value()->GetComponent<T>()) return Outcome<T*>::Success(component);
        return Outcome<T*>::Failure(
            fmt::format("{}: no {} (has {})", path, TypeLabel<T>(), ComponentsOf(*found.Value())));
    }

    Outcome<void> Click(std::string_view path);
    /// Focuses the field (so the text replaces what is there), types, ends the edit; gives
    /// the field's text after it, which drops what the content type or the limit refused.
    Outcome<std::string> Type(std::string_view path, std::string_view text);
    /// Clicks a toggle; gives its state after.
    Outcome<bool> FlipToggle(std::string_view path);
    /// Clicks a toggle if it is not in that state already.
    Outcome<void> SetToggle(std::string_view path, bool on);
    /// Checks the slider can be reached, then sets it; gives the value it took.
    Outcome<float> SetSlider(std::string_view path, float value);
    void PressBack();
    /// Puts the pointer down on a HoldButton's centre and keeps it there until Release.
    Outcome<void> Hold(std::string_view path);
    /// Lets the pointer up where it is, which lets go of the held button.
    Outcome<void> Release(std::string_view path);
    /// Presses at the element's centre, moves the pointer by `by` (pixels) in `steps` moves
    /// with `betweenMoves` after each (a frame, so a list follows the finger), and lets go.
    Outcome<void> Drag(std::string_view path, Vector2 by, const std::function<void()>& betweenMoves,
                       int steps = 8);

    /// A Text's text as shown (without markup), or an InputField's text.
    Outcome<std::string> ReadText(std::string_view path) const;
    /// Success when the element is shown: active in the hierarchy, every canvas above it
    /// enabled and its canvas groups' alpha above 0; otherwise why not.
    Outcome<void> Shown(std::string_view path) const;
    bool IsShown(std::string_view path) const { return Shown(path).Ok(); }
    /// The canvases drawn now, bottom first (screens and the popups over them).
    std::vector<ShownCanvas> ShownCanvases() const;
    /// "HomeScreen (0), InformationPopup (3)", or "no canvas".
    std::string DescribeShown() const;

private:
    /// Checks that a pointer at the element's centre reaches it and (with `needsHandler`) that
    /// what handles a click there is interactable; gives the point.
    Outcome<Vector2> Reach(std::string_view path, const GameObject& object,
                           bool needsHandler = true) const;
    std::string WhyNotHit(std::string_view path, const GameObject& object, Vector2 point) const;
    static std::string ComponentsOf(const GameObject& object);
    static std::string TypeName(const std::type_info& type);
    template <typename T>
    static std::string TypeLabel() {
        return TypeName(typeid(T));
    }

    UiSystem& ui;
};

}  // namespace platform
