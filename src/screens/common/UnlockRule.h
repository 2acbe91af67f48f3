#pragma once
// The unlock rule of the lobby: the bike class, private races, the Forest and Snow themes,
// the TimeEvent race type and Forest rooms stay locked until enough races for money were
// played (the application configuration says how many).
#include "core/RaceType.h"
#include "core/ThemeType.h"

#include <string>

namespace Korvane::UI {

struct UnlockRule {
    static constexpr const char* THEME_LOCKED =
        "Play {0} more real money races to unlock the theme";
    static constexpr const char* MODE_LOCKED = "Play {0} more real money races to unlock the mode";

    static bool Locked();
    static bool ThemeLocked(ThemeType theme);
    static bool RaceTypeLocked(RaceType raceType);
    /// `pattern` with {0} = the races still to play.
    static std::string Message(const char* pattern);
};

}  // namespace Korvane::UI
