#pragma once
// The moves the start-up and lobby screens share: a screen change reported as a visit and the
// self-closing message popup over the current screen. A scene that lacks the destination logs
// it instead of failing the frame.
#include "ui/ScreenName.h"

#include <string>
#include <string_view>

namespace Korvane::UI {

/// Changes to `to` and reports the visit from `from`; false when there is no controller or
/// the scene has no such screen.
bool GoToScreen(UISystem::ScreenName to, std::string_view from);

/// The message popup over the current screen; it closes itself after 3 seconds.
void ShowMessage(const std::string& text);

/// "Play {0} more ..." counts: a whole number without decimals, else its shortest form.
std::string FormatCount(float count);

}  // namespace Korvane::UI
