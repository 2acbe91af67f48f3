/*
 * Fills the header and the model preview on Enable and keeps a latency probe running until
 * Disable. The probe times one request after another and puts the durations in maxPing; their mean
 * colours the latency text and decides whether OnJoinButton and OnCreateButton go ahead or show
 * LOW_INTERNET. GameEnums::raceItem selects where a join leads, and GameEnums::vehicleType selects
 * the row and caption. Enable, Disable, Show and Hide all close the popups first, so none carries
 * over from one showing of the screen to the next.
 */
#include "screens/VehicleModeScreen.h"

#include "api/APIManager.h"
#include "api/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"
#include "content/showroom/VisualizationController.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "platform/device/Connectivity.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/RoomClient.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "screens/common/ScreenNavigation.h"
#include "ui/CanvasUtility.h"
#include "ui/Popup.h"

#include <fmt/format.h>

#include <chrono>
#include <numeric>

namespace Korvane::UI {

using UISystem::CanvasUtility;
using UISystem::PopupName;
using UISystem::ScreenName;

namespace {
constexpr const char* SELF = "VehicleModeScreen";
constexpr double PROBE_PAUSE = 1;  ///< seconds between probes
const platform::Color GREEN{0.2f, 0.75f, 0.3f, 1};
const platform::Color RED{0.9f, 0.2f, 0.2f, 1};

// Gives the number of the chosen model within the current class, used by Enable to open the
// preview on it. Anything other than Bike counts as a car.
int StoredModel() {
    return GameEnums::vehicleType == VehicleType::Bike ? EnumNumber(GameEnums::bikeType)
                                                       : EnumNumber(GameEnums::carType);
}
}  // namespace

void VehicleModeScreen::OnCreate() {
    Screen::OnCreate();
    buttons.Bind(joinButton, [this] { OnJoinButton(); });
    buttons.Bind(createButton, [this] { OnCreateButton(); });
    buttons.Bind(nextButton, [this] { OnNextButton(); });
    buttons.Bind(prevButton, [this] { OnPrevButton(); });
    buttons.Bind(backButton, [] { GoToScreen(ScreenName::RaceSelectionScreen, SELF); });
    // The view takes its rows and stage from the registered fields, so both must be assigned
    // before HideAll, which otherwise would have nothing to hide.
    showroom.rows = visualizationControllers;
    showroom.stage = showroomStage;
    showroom.HideAll();
}

void VehicleModeScreen::Show() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Show();
}

void VehicleModeScreen::Hide() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Hide();
}

void VehicleModeScreen::Enable() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Enable();
    const int avatar = GameConstants::CurrentAvatar;
    if (ProfilePicture && avatar >= 0 && static_cast<size_t>(avatar) < avatarSprites.size())
        ProfilePicture->SetSprite(avatarSprites[static_cast<size_t>(avatar)]);
    if (PlayerName) PlayerName->SetText(GameConstants::PlayerName);
    // Two fixed decimals: a balance of 12.5 is shown as 12.50.
    if (winningBalanceText)
        winningBalanceText->SetText(fmt::format("{:.2f}", float(GameConstants::WinningBalance)));
    if (walletBalanceText)
        walletBalanceText->SetText(fmt::format("{:.2f}", float(GameConstants::WalletBalance)));
    ShowOnlineCount();
    // Creating a room is offered for private races alone; the button is hidden for the other race
    // kinds.
    if (createButton)
        createButton->gameObject().SetActive(GameEnums::raceItem == RaceItem::PrivateRace);
    const bool bike = GameEnums::vehicleType == VehicleType::Bike;
    if (captionText) captionText->SetText(bike ? "Select Bike" : "Select Car");
    showroom.Show(GameEnums::vehicleType, StoredModel());
    UpdateStepButtons();
    // Stopping the old task first keeps a second Enable without a Disable from leaving two probes
    // that both feed maxPing.
    StopTask(probeTask);
    probeTask = StartTask(LatencyProbe());
}

void VehicleModeScreen::Disable() {
    CanvasUtility::DisablePopup(popupViews);
    StopTask(probeTask);
    showroom.Hide();
    Screen::Disable();
}

void VehicleModeScreen::OnUpdate() {
    KV_PROFILE_SCOPE("VehicleModeScreen::OnUpdate");
    // The count is rewritten each frame, so a disabled canvas skips the formatting.
    if (canvas && canvas->enabled()) ShowOnlineCount();
}

void VehicleModeScreen::ShowOnlineCount() {
    if (!onlineCountText) return;
    const platform::RoomClient* client = platform::RoomClient::Current();
    // Without a room client the configured number stands alone. With 500 configured and 12 players
    // reported, the text is 512.
    const int online =
        GameConstants::FakeAppOnlineUsersCount + (client ? client->PlayersOnline() : 0);
    onlineCountText->SetText(fmt::format("{0}", online));
}

double VehicleModeScreen::Latency() const {
    // Avoids dividing zero by zero before the first sample. Otherwise it is a plain mean: 0.1, 0.2
    // and 0.3 seconds give 0.2.
    if (maxPing.empty()) return 0;
    return std::accumulate(maxPing.begin(), maxPing.end(), 0.0) /
           static_cast<double>(maxPing.size());
}

void VehicleModeScreen::AddPing(double seconds) {
    maxPing.push_back(seconds);
    // A sixth sample pushes out the oldest of the five, so a slow spell stops counting after five
    // newer probes.
    while (maxPing.size() > PING_SAMPLES)
        maxPing.pop_front();
}

bool VehicleModeScreen::LatencyTooHigh() const {
    // Both sides are in seconds, and a mean equal to the limit still passes. With no samples the
    // mean is 0, so a join before the first probe is not held back by a limit of zero or more.
    return Latency() > GameConstants::MaxAllowedPingLatency;
}

std::string VehicleModeScreen::ProbeAddress() {
    std::string address = platform::BuildSettings::GetString(PROBE_SETTING);
    // With neither a build setting nor an APIManager the result is empty, which ends LatencyProbe
    // before it sends anything.
    if (!address.empty() || !APIManager::Instance) return address;
    // The game server answers its health page without a login.
    std::string base = APIManager::Instance->BEFORE_AUTH();
    const std::string suffix = "/beforeauth/";
    // The suffix includes its leading slash, which the next line puts back: a base ending in
    // game/beforeauth/ becomes game/health. A base without the suffix gets /health appended as it
    // stands.
    if (base.ends_with(suffix)) base.resize(base.size() - suffix.size());
    return base + "/health";
}

void VehicleModeScreen::ShowLatency() {
    if (!latencyText) return;
    if (platform::Connectivity::Current().Reachability() ==
        platform::InternetReachability::NotReachable) {
        // Blanks the figure while the device is offline, since the mean would describe an earlier
        // connection. The samples themselves stay in maxPing.
        latencyText->SetText(" ");
        return;
    }
    latencyText->color = LatencyTooHigh() ? RED : GREEN;
    // Seconds become milliseconds for display alone: a mean of 0.0834 reads 83.40 ms.
    latencyText->SetText(fmt::format("{:.2f} ms", Latency() * 1000));
}

// Runs as a task from Enable until Disable stops it, or until the canvas is found disabled at the
// top of the loop. The canvas therefore has to be enabled when the task first runs. The address is
// worked out once, so a change to it takes effect at the next Enable.
platform::Task<void> VehicleModeScreen::LatencyProbe() {
    platform::Log::Info("Max Latency Available: {0}", float(GameConstants::MaxAllowedPingLatency));
    const std::string address = ProbeAddress();
    while (canvas && canvas->enabled()) {
        // The client is fetched anew for each round, so one that has gone away ends the probe
        // instead of being used through an old pointer.
        platform::HttpClient* http = platform::HttpClient::Current();
        if (!http || address.empty()) co_return;
        platform::HttpRequest request;
        request.method = platform::HttpMethod::Get;
        request.url = address;
        request.timeoutSeconds = PROBE_TIMEOUT;
        request.certificateHandler =
            std::make_shared<AcceptAllCertificatesSignedWithASpecificKeyPublicKey>();
        // A steady clock keeps a change of the device's time from producing negative or huge
        // samples.
        const auto started = std::chrono::steady_clock::now();
        // The response is not looked at, so a failed or timed-out request counts with the time it
        // took. Four samples of 0.1 and one of 10 seconds average 2.08, and that one stays in the
        // mean until five newer samples have followed.
        co_await http->Send(std::move(request));
        AddPing(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        ShowLatency();
        // The pause starts after the reply, so rounds never overlap and one lasts the request time
        // plus PROBE_PAUSE.
        co_await platform::WaitRealtime{PROBE_PAUSE};
    }
}

void VehicleModeScreen::UpdateStepButtons() {
    const VisualizationController* row = showroom.Row();
    if (nextButton)
        nextButton->interactable =
            row && static_cast<size_t>(row->selectedID) < row->visualizerDatas.size();
    if (prevButton) prevButton->interactable = true;
}

void VehicleModeScreen::OnNextButton() {
    // Works on the row's current selectedID and passes the neighbour on without a range check; the
    // buttons are refreshed afterwards from the id the row ended up with.
    if (VisualizationController* row = showroom.Row())
        row->ChangeSelectedVisulizer(row->selectedID + 1);
    UpdateStepButtons();
}

void VehicleModeScreen::OnPrevButton() {
    if (VisualizationController* row = showroom.Row())
        row->ChangeSelectedVisulizer(row->selectedID - 1);
    UpdateStepButtons();
}

void VehicleModeScreen::OpenPopup(PopupName name) {
    CanvasUtility::ShowPopups(this, popupViews, name);
}

void VehicleModeScreen::OnJoinButton() {
    // The refusal comes before any popup or screen change, so the player stays here and can press
    // again once newer samples bring the mean down.
    if (LatencyTooHigh()) {
        ShowMessage(LOW_INTERNET);
        return;
    }
    // There is no default case: a new race kind does nothing on join until it is given a case
    // here.
    switch (GameEnums::raceItem) {
        case RaceItem::PrivateRace:
            OpenPopup(PopupName::JoinPrivateRacePopup);
            return;
        case RaceItem::PlayWithMoney:
        case RaceItem::QuickRace:
            OpenPopup(PopupName::BetAmountSelectionPopup);
            return;
        case RaceItem::Practice:
            GoToScreen(ScreenName::CreateRaceScreen, SELF);
            return;
    }
}

void VehicleModeScreen::OnCreateButton() {
    if (LatencyTooHigh()) {
        ShowMessage(LOW_INTERNET);
        return;
    }
    // Cleared before the change of screen, so CreateRaceScreen is entered with the flag already
    // false.
    GameConstants::JoinPrivateRoom = false;
    GoToScreen(ScreenName::CreateRaceScreen, SELF);
}

void VehicleModeScreen::Back() {
    GoToScreen(ScreenName::RaceSelectionScreen, SELF);
}

}  // namespace Korvane::UI

using Korvane::UI::VehicleModeScreen;
// Runtime state such as maxPing and the probe task is left out of the list; it is built up while
// the screen runs.
KV_REGISTER_COMPONENT_AS(VehicleModeScreen, VehicleModeScreen, UISystem::BaseUI::Fields(f),
                         f.Field("avatarSprites", &VehicleModeScreen::avatarSprites),
                         f.Field("ProfilePicture", &VehicleModeScreen::ProfilePicture),
                         f.Field("PlayerName", &VehicleModeScreen::PlayerName),
                         f.Field("winningBalanceText", &VehicleModeScreen::winningBalanceText),
                         f.Field("walletBalanceText", &VehicleModeScreen::walletBalanceText),
                         f.Field("onlineCountText", &VehicleModeScreen::onlineCountText),
                         f.Field("captionText", &VehicleModeScreen::captionText),
                         f.Field("latencyText", &VehicleModeScreen::latencyText),
                         f.Field("joinButton", &VehicleModeScreen::joinButton),
                         f.Field("createButton", &VehicleModeScreen::createButton),
                         f.Field("nextButton", &VehicleModeScreen::nextButton),
                         f.Field("prevButton", &VehicleModeScreen::prevButton),
                         f.Field("backButton", &VehicleModeScreen::backButton),
                         f.Field("visualizationControllers",
                                 &VehicleModeScreen::visualizationControllers),
                         f.Field("showroomStage", &VehicleModeScreen::showroomStage));
