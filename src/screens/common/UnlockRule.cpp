/*
 * Compares the races played with the configured threshold; the theme and race type checks add
 * their own condition to that one test.
 */
#include "screens/common/UnlockRule.h"

#include "core/GameConstants.h"
#include "screens/common/ScreenNavigation.h"

#include <fmt/format.h>

namespace Korvane::UI {

bool UnlockRule::Locked() {
    // Reaching the threshold exactly unlocks: with 5 required, 5 played is open, and 2 played
    // makes Message say 3.
    return GameConstants::TotalBattle < GameConstants::RacesCountForEnableBikeMode;
}

bool UnlockRule::ThemeLocked(ThemeType theme) {
    return (theme == ThemeType::Forest || theme == ThemeType::Snow) && Locked();
}

bool UnlockRule::RaceTypeLocked(RaceType raceType) {
    return raceType == RaceType::TimeEvent && Locked();
}

std::string UnlockRule::Message(const char* pattern) {
    const float remaining = GameConstants::RacesCountForEnableBikeMode - GameConstants::TotalBattle;
    return fmt::format(fmt::runtime(pattern), FormatCount(remaining));
}

}  // namespace Korvane::UI
