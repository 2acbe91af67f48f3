/*
 * Small helpers for changing screens, showing messages and formatting counts.
 */
#include "screens/common/ScreenNavigation.h"

#include "integrations/AnalyticsTracker.h"
#include "screens/common/AccountPopupSupport.h"

#include <fmt/format.h>
#include <cmath>

namespace Korvane::UI {

bool GoToScreen(UISystem::ScreenName to, std::string_view from) {
    // A failed change returns before the report, so only visits that happened are counted.
    if (!ChangeTo(to)) return false;
    if (AnalyticsTracker::Instance)
        AnalyticsTracker::Instance->ScreenVisit(UISystem::NameOf(to), from);
    return true;
}

void ShowMessage(const std::string& text) {
    ShowMessageOver(nullptr, text);
}

std::string FormatCount(float count) {
    // A whole 3.0 gives "3", while 2.5 falls through and gives "2.5".
    if (std::floor(count) == count) return fmt::format("{:.0f}", count);
    return fmt::format("{}", count);
}

}  // namespace Korvane::UI
