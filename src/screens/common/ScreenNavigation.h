#pragma once
// The moves the start-up and lobby screens share: a screen change reported as a visit and the
// self-closing message popup over the current screen. A scene that lacks the destination logs
// it instead of failing the frame.
#include "ui/ScreenName.h"
#include "ui/ViewController.h"

#include <stdexcept>

#include <string>
#include <string_view>

namespace Korvane::UI {

/// Changes to `to` and reports the visit from `from`; false when there is no controller or
/// the scene has no such screen.
bool GoToScreen(UISystem::ScreenName to, std::string_view from);

/// The message popup over the current screen; it closes itself after 3 seconds.
void ShowMessage(const std::string& text);

/// The scene's screen of that name as T, or null when the scene has none.
template <typename T>
T* SceneScreen(UISystem::ScreenName name) {
    UISystem::ViewController* controller = UISystem::ViewController::Instance;
    if (!controller) return nullptr;
    try {
        return controller->GetScreen<T>(name);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

/// "Play {0} more ..." counts: a whole number without decimals, else its shortest form.
std::string FormatCount(float count);

}  // namespace Korvane::UI
