#pragma once
// The practice scenes by name: the race screens behave differently there (no money at stake,
// the player's own vehicle instead of a display copy).
#include <string_view>

namespace Korvane {

inline bool IsPracticeScene(std::string_view sceneName) {
    return sceneName == "BikePractice" || sceneName == "CarPractice";
}

}  // namespace Korvane
