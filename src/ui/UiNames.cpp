/*
 * Looks up printable names for screen and popup values in their name tables.
 */
#include "ui/PopupName.h"
#include "ui/ScreenName.h"

namespace UISystem {
namespace {

template <typename E, size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, E value) {
    // A negative value becomes a huge index and fails the bound check.
    const auto index = static_cast<size_t>(value);
    if (index < N && !names[index].empty()) return names[index];
    return "(unassigned)";
}

}  // namespace

std::string_view NameOf(ScreenName screen) {
    return NameIn(SCREEN_NAME_NAMES, screen);
}

std::string_view NameOf(PopupName popup) {
    return NameIn(POPUP_NAME_NAMES, popup);
}

}  // namespace UISystem
