#pragma once
// The bike hub: the ways to the lobby, the profile, the garage, the leaderboard and a new race.
#include "screens/CustomisationHubScreen.h"

namespace Korvane::UI {

class BikeCustmisationScreen : public CustomisationHubScreen {
protected:
    bool ReportsProfileVisit() const override { return true; }
};

}  // namespace Korvane::UI
