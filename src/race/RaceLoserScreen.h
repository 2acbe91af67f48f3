#pragma once
// The result screen of the player who lost: the rematch and the way home.
#include "race/RaceResultScreen.h"

namespace Korvane::UI {

class RaceLoserScreen : public RaceResultScreen {
protected:
    bool SentFromWinner() const override { return false; }
};

}  // namespace Korvane::UI
