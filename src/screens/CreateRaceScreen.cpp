/*
 * Lets the player set up a race and starts it, either as a practice scene or through a server
 * request. The choices live in the shared GameEnums and GameConstants values, so other screens can
 * set them and the labels here are drawn from them. Show looks up the download size, which holds
 * back joining while it is above zero. Enable draws the choices, adapts the controls to the kind
 * of race and refreshes the fee. With the API on, RequestRace waits for the server's reply before
 * StartRoomJoin picks how to enter the room.
 */
#include "screens/CreateRaceScreen.h"

#include "api/APIManager.h"
#include "api/records/BettingAmounts.h"
#include "api/records/RequestForRace.h"
#include "content/AssetBundlePreLoader.h"
#include "content/showroom/VisualizationController.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "network/MultiplayerManager.h"
#include "network/RaceRoomJoin.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"
#include "screens/common/ServerRequest.h"
#include "screens/common/UnlockRule.h"
#include "ui/CanvasUtility.h"
#include "ui/Popup.h"

#include <fmt/format.h>

#include <algorithm>

namespace Korvane::UI {

using UISystem::CanvasUtility;
using UISystem::PopupName;
using UISystem::ScreenName;

namespace {
constexpr const char* SELF = "CreateRaceScreen";
// Taken from the name table, so the range ChangeTheme wraps in follows the enum.
constexpr int THEME_COUNT = static_cast<int>(EnumNames<ThemeType>::VALUES.size());

void SetActive(platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(platform::Text* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// ChangeVehicle uses this as its upper bound, which relies on the models being numbered from 0
// without gaps.
int ModelCount() {
    return GameEnums::vehicleType == VehicleType::Bike
               ? static_cast<int>(EnumNames<BikeType>::VALUES.size())
               : static_cast<int>(EnumNames<CarType>::VALUES.size());
}

// Bikes and cars keep separate choices, and ChangeVehicle writes only the one in use, so changing
// the vehicle class does not lose the other model.
int StoredModel() {
    return GameEnums::vehicleType == VehicleType::Bike ? EnumNumber(GameEnums::bikeType)
                                                       : EnumNumber(GameEnums::carType);
}
}  // namespace

void CreateRaceScreen::OnCreate() {
    Screen::OnCreate();
    BindButtons();
    // The showroom gets its rows and stage before the first call made on it.
    showroom.rows = visualizationControllers;
    showroom.stage = showroomStage;
    showroom.HideAll();
}

void CreateRaceScreen::BindButtons() {
    buttons.Bind(themeNextButton, [this] { ChangeTheme(1); });
    buttons.Bind(themePrevButton, [this] { ChangeTheme(-1); });
    buttons.Bind(vehicleNextButton, [this] { ChangeVehicle(1); });
    buttons.Bind(vehiclePrevButton, [this] { ChangeVehicle(-1); });
    buttons.Bind(raceTypeButton, [this] { ToggleRaceType(); });
    buttons.Bind(entryFeeButton, [this] {
        CanvasUtility::ShowPopups(this, popupViews, PopupName::CoinSelectionPopup);
    });
    buttons.Bind(rulesButton,
                 [this] { CanvasUtility::ShowPopups(this, popupViews, PopupName::RulesPopup); });
    buttons.Bind(backButton, [this] { Back(); });
    buttons.Bind(joinRoomButton, [this] { JoinRoom(); });
}

void CreateRaceScreen::Show() {
    CanvasUtility::DisablePopup(popupViews);
    // Cleared before the new lookup, so a size left from an earlier visit cannot send the player
    // to the download screen.
    pendingDownloadSize = 0;
    // An earlier lookup still waiting is stopped, so its late result cannot overwrite the new one.
    StopTask(sizeTask);
    sizeTask = StartTask(FetchDownloadSize());
    Screen::Show();
}

// Without a preloader, or when the lookup fails, pendingDownloadSize keeps the 0 that Show gave
// it, and joining goes on without asking for a download.
platform::Task<void> CreateRaceScreen::FetchDownloadSize() {
    if (!AssetBundlePreLoader::Instance) co_return;
    auto size = co_await AssetBundlePreLoader::Instance->GetSize();
    if (size)
        pendingDownloadSize = size.Value();
    else
        platform::Log::Error("{}: download size unknown: {}", SELF, size.Error());
}

void CreateRaceScreen::Hide() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Hide();
}

// Takes back what Enable set up: the join handling stops listening and the showroom is hidden.
void CreateRaceScreen::Disable() {
    CanvasUtility::DisablePopup(popupViews);
    joins.Stop();
    showroom.Hide();
    Screen::Disable();
}

void CreateRaceScreen::Enable() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Enable();
    joins.Listen({SELF, [this] { return this; }, JOIN_FAILED,
                  [] {
                      // The move to race selection is made only in the start scene; when another
                      // scene is active, this callback does nothing.
                      if (platform::SceneManager::Get().ActiveSceneName() ==
                          GameConstants::START_SCENE)
                          GoToScreen(ScreenName::RaceSelectionScreen, SELF);
                  }});
    showroom.Show(GameEnums::vehicleType, StoredModel());
    // Turns all the control groups on first. The cases below, LockInputs and ConfigureRaceTypes
    // then switch off what this race does not offer, so moving this call after them would bring
    // hidden controls back.
    ShowChoices();
    switch (GameEnums::raceItem) {
        case RaceItem::Practice:
            SetText(headerText, "Practice");
            SetText(actionCaption, "Practice");
            SetActive(entryFeeGroup, false);
            SetActive(raceTypeGroup, false);
            // ShowChoices has already drawn the race type, so the label is drawn again after the
            // change. ConfigureRaceTypes may still replace the type when only time events are
            // enabled.
            GameEnums::raceType = RaceType::TargetSet;
            ShowRaceType();
            break;
        case RaceItem::PrivateRace:
            SetText(headerText, "Create Race");
            SetText(actionCaption, "Create Race");
            break;
        default:
            SetText(headerText, "Join Race");
            SetText(actionCaption, "Join Race");
            break;
    }
    // Runs after the switch because it replaces the captions too: a PrivateRace with
    // JoinPrivateRoom set ends up as "Join Race", not "Create Race".
    if (GameConstants::JoinPrivateRoom || GameEnums::raceItem == RaceItem::QuickRace) LockInputs();
    RefreshEntryAmounts();
    ConfigureRaceTypes();
}

void CreateRaceScreen::ShowChoices() {
    ShowVehicleName();
    ShowTheme();
    ShowRaceType();
    SetActive(setupControls, true);
    SetActive(themeSelectors, true);
    SetActive(raceTypeSelectors, true);
    SetActive(entryFeeGroup, true);
    SetActive(raceTypeGroup, true);
    // LockInputs may have turned the button off on an earlier visit, and nothing else here turns
    // it back on.
    if (entryFeeButton) entryFeeButton->interactable = true;
    SetEntryFee(GameConstants::JoineeBettingAmount);
}

// For races whose settings are not the player's to choose: the theme, race type and fee can be
// seen but not changed. The vehicle buttons are left alone, so the player still picks a model.
void CreateRaceScreen::LockInputs() {
    SetActive(themeSelectors, false);
    SetActive(raceTypeSelectors, false);
    SetEntryFee(GameConstants::JoineeBettingAmount);
    if (entryFeeButton) entryFeeButton->interactable = false;
    SetText(headerText, "Join Race");
    SetText(actionCaption, "Join Race");
}

void CreateRaceScreen::ShowVehicleName() {
    SetText(vehicleNameText, std::string(GameEnums::vehicleType == VehicleType::Bike
                                             ? EnumName(GameEnums::bikeType)
                                             : EnumName(GameEnums::carType)));
}

void CreateRaceScreen::ShowTheme() {
    const ThemeType theme = GameEnums::themeType;
    SetText(themeNameText, std::string(EnumName(theme)));
    const auto index = static_cast<size_t>(EnumNumber(theme));
    // A theme with no sprite in the list leaves the thumbnail as it was instead of reading past
    // the end.
    if (themeThumbnail && index < themeSprites.size())
        themeThumbnail->SetSprite(themeSprites[index]);
    SetActive(themeLockImage, theme == ThemeType::Forest && UnlockRule::Locked());
}

void CreateRaceScreen::ShowRaceType() {
    SetText(raceTypeText, GameEnums::raceType == RaceType::TimeEvent ? "TIME-EVENT" : "TARGET-SET");
}

// Stores the fee and updates the label together. Writing JoineeBettingAmount directly while the
// screen is showing would leave the label behind.
void CreateRaceScreen::SetEntryFee(float amount) {
    GameConstants::JoineeBettingAmount = amount;
    SetText(entryFeeText, fmt::format("{0}", amount));
}

// Brings the race time, distance and fee of the chosen entry up to date with the server. Until the
// reply arrives, the screen shows the stored fee that ShowChoices drew.
void CreateRaceScreen::RefreshEntryAmounts() {
    if (!ServerCallsOn()) return;
    ShowLoading();
    APIManager::Instance->GetBettingAmount(guard.Wrap([this](std::string_view reply) {
        const auto parsed = ReadRecord<BettingAmounts>(reply);
        // Another answer leaves the overlay to its own time-out.
        if (!parsed || parsed->Status != ReplyStatus::SUCCESS || !parsed->Data) return;
        HideLoading();
        const std::vector<BettingAmountsDatum>& entries = *parsed->Data;
        // Keeps the chosen entry while it is still offered and falls back to the first one
        // otherwise: with BettingId 7 and offers 2 and 4, entry 2 is taken and its id stored. An
        // empty list leaves the stored values alone.
        auto entry = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
            return e.BettingAmountId == GameConstants::BettingId;
        });
        if (entry == entries.end()) {
            if (entries.empty()) return;
            entry = entries.begin();
            GameConstants::BettingId = entry->BettingAmountId;
        }
        GameConstants::RaceTimer = entry->RaceTime;
        GameConstants::RaceDistance = entry->RaceDistance;
        SetEntryFee(entry->BettingAmount);
    }),
                                           guard.Wrap([](std::string_view) { HideLoading(); }));
}

void CreateRaceScreen::ConfigureRaceTypes() {
    const bool targetSet = GameConstants::TargetSetEnable != 0;
    const bool timeEvent = GameConstants::TimeEventEnable != 0;
    // With both types enabled the current choice stands. Otherwise there is nothing to select:
    // time event is set only when it alone is enabled, and target set when it alone is enabled or
    // when neither is.
    if (!(targetSet && timeEvent)) {
        SetActive(raceTypeSelectors, false);
        GameEnums::raceType = timeEvent && !targetSet ? RaceType::TimeEvent : RaceType::TargetSet;
    }
    ShowRaceType();
}

// The player may toggle to a locked type. The lock image only marks it; the refusal comes in
// JoinRoom.
void CreateRaceScreen::ToggleRaceType() {
    GameEnums::raceType =
        GameEnums::raceType == RaceType::TargetSet ? RaceType::TimeEvent : RaceType::TargetSet;
    ShowRaceType();
    SetActive(raceTypeLockImage, UnlockRule::RaceTypeLocked(GameEnums::raceType));
}

// Wraps at both ends. The remainder of a negative number is negative in C++, so the count is added
// before the second remainder: with four themes, one step back from 0 gives -1, then 3, and one
// step on from 3 gives 0.
void CreateRaceScreen::ChangeTheme(int delta) {
    const int index =
        ((EnumNumber(GameEnums::themeType) + delta) % THEME_COUNT + THEME_COUNT) % THEME_COUNT;
    GameEnums::themeType = static_cast<ThemeType>(index);
    ShowTheme();
}

// Stops at the ends instead of wrapping as ChangeTheme does: with five models, a step on from 4
// stays at 4 and a step back from 0 stays at 0.
void CreateRaceScreen::ChangeVehicle(int delta) {
    const int model = std::clamp(StoredModel() + delta, 0, ModelCount() - 1);
    if (GameEnums::vehicleType == VehicleType::Bike)
        GameEnums::bikeType = static_cast<BikeType>(model);
    else
        GameEnums::carType = static_cast<CarType>(model);
    showroom.Select(model);
    // Reads the model back from GameEnums, so it has to follow the assignment above.
    ShowVehicleName();
}

// Both ways of joining end here while a download is pending, and no race is requested.
void CreateRaceScreen::AskForDownload() {
    ShowMessageOver(this, DOWNLOAD_NEEDED,
                    {[] { GoToScreen(ScreenName::AssetBundleDownloadScreen, SELF); }});
}

// The order of the checks matters. A pending download or a locked theme stops practice as well,
// while the race type lock is tested only after practice has left, because practice loads its
// scene directly and makes no race request.
void CreateRaceScreen::JoinRoom() {
    if (pendingDownloadSize > 0) return AskForDownload();
    if (UnlockRule::ThemeLocked(GameEnums::themeType)) {
        SetActive(themeLockImage, true);
        ShowMessageOver(this, UnlockRule::Message(UnlockRule::THEME_LOCKED));
        return;
    }
    if (GameEnums::raceItem == RaceItem::Practice) {
        platform::SceneManager::Get().LoadScene(GameEnums::vehicleType == VehicleType::Bike
                                                    ? GameConstants::PRACTICE_SCENE_BIKE
                                                    : GameConstants::PRACTICE_SCENE_CAR);
        return;
    }
    if (UnlockRule::RaceTypeLocked(GameEnums::raceType)) {
        SetActive(raceTypeLockImage, true);
        ShowMessageOver(this, UnlockRule::Message(UnlockRule::MODE_LOCKED));
        return;
    }
    RequestRace();
}

// Used by BetAmountSelectionPopup, which has already put the theme, race type and entry into the
// shared values. Only the pending download is checked here before the request goes out.
void CreateRaceScreen::JoinRoomUsingRandomParameters() {
    if (pendingDownloadSize > 0) return AskForDownload();
    RequestRace();
}

// With the API off there is no server to ask, so the room is joined at once through JoinRace,
// whatever the kind of race.
void CreateRaceScreen::RequestRace() {
    if (!APIManager::useAPI) {
        JoinRace();
        return;
    }
    if (!APIManager::Instance) return;
    // Messages go over whatever screen is current: the entry-amount popup asks from the
    // vehicle screen.
    ShowLoading();
    APIManager::Instance->RequestForRace(guard.Wrap([this](std::string_view reply) {
        const auto parsed = ReadRecord<RequestForRace>(reply);
        // An unreadable reply only takes the overlay down, since it has no message to show; a
        // refused one also shows the server's message.
        if (!parsed) return HideLoading();
        if (parsed->Status != ReplyStatus::SUCCESS || !parsed->Data) {
            HideLoading();
            return ShowMessage(parsed->Message);
        }
        // The room code and the join ticket are handed over before StartRoomJoin, which receives
        // neither as an argument. The overlay is not taken down on this path, as the room join is
        // only starting.
        GameConstants::UniqueRoomCode = parsed->Data->UniqueRoomCode;
        MultiplayerManager::UseJoinTicket(parsed->Data->JoinTicket);
        StartRoomJoin();
    }),
                                         guard.Wrap([](std::string_view error) {
                                             HideLoading();
                                             ShowMessage(std::string(error));
                                         }));
}

// A quick race, or a private race with JoinPrivateRoom set, enters the room named in
// JoineeRoomName. Anything else goes through JoinRace without a name, including a private race the
// player is creating.
void CreateRaceScreen::StartRoomJoin() {
    if ((GameEnums::raceItem == RaceItem::PrivateRace && GameConstants::JoinPrivateRoom) ||
        GameEnums::raceItem == RaceItem::QuickRace)
        JoinRace_2(GameConstants::JoineeRoomName);
    else
        JoinRace();
}

bool CreateRaceScreen::JoinRace() {
    return RaceRoomJoin::JoinRace();
}

bool CreateRaceScreen::JoinRace_2(const std::string& roomName) {
    return RaceRoomJoin::JoinRace_2(roomName);
}

// Leaves the shared choices as they are, so the next Enable draws them again.
void CreateRaceScreen::Back() {
    GoToScreen(ScreenName::VehicalModeScreen, SELF);
}

}  // namespace Korvane::UI

using Korvane::UI::CreateRaceScreen;
KV_REGISTER_COMPONENT_AS(CreateRaceScreen, CreateRaceScreen, UISystem::BaseUI::Fields(f),
                         f.Field("headerText", &CreateRaceScreen::headerText),
                         f.Field("actionCaption", &CreateRaceScreen::actionCaption),
                         f.Field("vehicleNameText", &CreateRaceScreen::vehicleNameText),
                         f.Field("themeNameText", &CreateRaceScreen::themeNameText),
                         f.Field("themeThumbnail", &CreateRaceScreen::themeThumbnail),
                         f.Field("themeSprites", &CreateRaceScreen::themeSprites),
                         f.Field("themeLockImage", &CreateRaceScreen::themeLockImage),
                         f.Field("raceTypeText", &CreateRaceScreen::raceTypeText),
                         f.Field("raceTypeLockImage", &CreateRaceScreen::raceTypeLockImage),
                         f.Field("setupControls", &CreateRaceScreen::setupControls),
                         f.Field("themeSelectors", &CreateRaceScreen::themeSelectors),
                         f.Field("raceTypeSelectors", &CreateRaceScreen::raceTypeSelectors),
                         f.Field("entryFeeGroup", &CreateRaceScreen::entryFeeGroup),
                         f.Field("raceTypeGroup", &CreateRaceScreen::raceTypeGroup),
                         f.Field("entryFeeText", &CreateRaceScreen::entryFeeText),
                         f.Field("entryFeeButton", &CreateRaceScreen::entryFeeButton),
                         f.Field("themeNextButton", &CreateRaceScreen::themeNextButton),
                         f.Field("themePrevButton", &CreateRaceScreen::themePrevButton),
                         f.Field("vehicleNextButton", &CreateRaceScreen::vehicleNextButton),
                         f.Field("vehiclePrevButton", &CreateRaceScreen::vehiclePrevButton),
                         f.Field("raceTypeButton", &CreateRaceScreen::raceTypeButton),
                         f.Field("rulesButton", &CreateRaceScreen::rulesButton),
                         f.Field("backButton", &CreateRaceScreen::backButton),
                         f.Field("joinRoomButton", &CreateRaceScreen::joinRoomButton),
                         f.Field("visualizationControllers",
                                 &CreateRaceScreen::visualizationControllers),
                         f.Field("showroomStage", &CreateRaceScreen::showroomStage));
