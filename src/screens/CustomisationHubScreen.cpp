/*
 * Turns button presses into screen changes for the hubs derived from this class. Two routes lead
 * out: GoToScreen, which is also given FROM as the origin, and ChangeTo, which gets the target
 * alone. OnCreate connects the buttons to the handlers, and OnDestroy clears those bindings, whose
 * lambdas hold this.
 */
#include "screens/CustomisationHubScreen.h"

#include "platform/engine/Log.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"
#include "ui/CanvasUtility.h"

namespace Korvane::UI {

using UISystem::ScreenName;

namespace {
// Both hubs report their visits as made from the garage.
constexpr const char* FROM = "VehicleCustomisationScreen";
}  // namespace

void CustomisationHubScreen::OnCreate() {
    Screen::OnCreate();
    buttons.Bind(backButton, [this] { OnBackButton(); });
    // Lobby and back share one handler, and the Back override calls it too, so a change there
    // affects all three.
    buttons.Bind(lobbyButton, [this] { OnBackButton(); });
    buttons.Bind(profileButton, [this] { OnProfileButton(); });
    buttons.Bind(garageButton, [this] { OnGarageButton(); });
    buttons.Bind(leaderboardButton, [this] { OnLeaderboardButton(); });
    buttons.Bind(createRaceButton, [this] { OnCreateRaceButton(); });
    buttons.Bind(raceNowButton, [this] { OnRaceNowButton(); });
}

void CustomisationHubScreen::OnBackButton() {
    GoToScreen(ScreenName::HomeScreen, FROM);
}

void CustomisationHubScreen::OnProfileButton() {
    // The derived hub decides here; both branches reach the profile, and only the first passes an
    // origin.
    if (ReportsProfileVisit())
        GoToScreen(ScreenName::ProfileScreen, FROM);
    else
        ChangeTo(ScreenName::ProfileScreen);
}

void CustomisationHubScreen::OnGarageButton() {
    ChangeTo(ScreenName::VehicleCustomisationScreen);
}

void CustomisationHubScreen::OnLeaderboardButton() {
    // From the hub's own list: a scene without the popup logs it and keeps the hub shown.
    UISystem::CanvasUtility::ShowPopups(this, popupViews, UISystem::PopupName::LeaderboardPopup);
}

void CustomisationHubScreen::OnCreateRaceButton() {
    ChangeTo(ScreenName::CreateRaceScreen);
}

void CustomisationHubScreen::OnRaceNowButton() {
    platform::Log::Info("RaceNow");
}

}  // namespace Korvane::UI
