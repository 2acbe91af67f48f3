#pragma once
// The small moves the screens and popups share: the loading overlay around a request, a
// message over a given screen, a plain screen change and whether server calls may be made.
#include "ui/ScreenName.h"

#include <functional>
#include <string>
#include <vector>

namespace UISystem {
class Screen;
}

namespace Korvane::UI {

inline constexpr const char* LOADING_MESSAGE = "Loading...";
inline constexpr const char* SOMETHING_WENT_WRONG = "Something went wrong, please try again later";

/// Raises the overlay with "Loading..." (and its time-out); nothing without an overlay.
void ShowLoading();
void HideLoading();

/// The self-closing message popup over `screen`, or over the current screen when null.
void ShowMessageOver(UISystem::Screen* screen, const std::string& text,
                     std::vector<std::function<void()>> actions = {});

/// ChangeScreen without a visit report; a scene without the screen is logged.
bool ChangeTo(UISystem::ScreenName screen);

/// Whether the server calls may be made (switched on and a manager present).
bool ServerCallsOn();

}  // namespace Korvane::UI
