#pragma once
// What the car and bike hub screens share: their buttons to the lobby, the profile, the
// garage, the leaderboard and the race creation.
#include "screens/common/ButtonBindings.h"
#include "ui/PopupList.h"
#include "ui/Screen.h"

namespace platform {
class Button;
}

namespace Korvane::UI {

class CustomisationHubScreen : public UISystem::Screen, public UISystem::PopupList {
public:
    platform::Button* backButton = nullptr;
    platform::Button* lobbyButton = nullptr;
    platform::Button* profileButton = nullptr;
    platform::Button* garageButton = nullptr;
    platform::Button* leaderboardButton = nullptr;
    platform::Button* createRaceButton = nullptr;
    platform::Button* raceNowButton = nullptr;

    void OnBackButton();
    void OnProfileButton();
    void OnGarageButton();
    void OnLeaderboardButton();
    void OnCreateRaceButton();
    void OnRaceNowButton();

    void OnCreate() override;
    void OnDestroy() override { buttons.Clear(); }
    void Back() override { OnBackButton(); }

    template <typename T>
    static void Fields(platform::FieldTable<T>& f) {
        UISystem::BaseUI::Fields(f);
        f.Field("backButton", &T::backButton)
            .Field("lobbyButton", &T::lobbyButton)
            .Field("profileButton", &T::profileButton)
            .Field("garageButton", &T::garageButton)
            .Field("leaderboardButton", &T::leaderboardButton)
            .Field("createRaceButton", &T::createRaceButton)
            .Field("raceNowButton", &T::raceNowButton);
    }

protected:
    /// Whether a change to the profile is reported as a visit.
    virtual bool ReportsProfileVisit() const = 0;

private:
    ButtonBindings buttons;
};

}  // namespace Korvane::UI
