#pragma once
// The car hub: the ways to the lobby, the profile, the garage, the leaderboard and a new race.
#include "screens/CustomisationHubScreen.h"

namespace Korvane::UI {

class CarCustomisationScreen : public CustomisationHubScreen {
protected:
    bool ReportsProfileVisit() const override { return false; }
};

}  // namespace Korvane::UI
