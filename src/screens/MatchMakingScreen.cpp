/*
 * Holds the player in a room until a second one arrives, then registers the race with the server
 * and hands over to the race scene. Enable subscribes to the room's events and starts the
 * countdown; OnUpdate polls the room each frame, and at two players starts CreateRaceAPIs and
 * HandOver, each once per stay. The flags `success` and `isPlayersConnected` guard those two, and
 * Enable resets them. Leaving goes the other way: cancelling leaves the room, and OnRoomLeft
 * returns to the lobby if IsRoomJoinTimeAvailable allows it.
 */
#include "screens/MatchMakingScreen.h"

#include "api/APIManager.h"
#include "api/records/RequestForRace.h"
#include "core/GameConstants.h"
#include "core/GameEnums.h"
#include "integrations/AnalyticsTracker.h"
#include "platform/device/ShareSheet.h"
#include "platform/engine/Awaitables.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/rooms/RoomClient.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"

#include <fmt/format.h>

namespace Korvane::UI {

using UISystem::ScreenName;

namespace {
constexpr const char* SELF = "MatchMakingScreen";
/// The race record's reply; only its status and message are read.
using CreateRaceReply = ReplyEnvelope<int32_t, RequestForRaceData>;

platform::RoomClient* Client() {
    return platform::RoomClient::Current();
}

// Gives null both without a client and outside a room, so callers need a single check.
const platform::Room* CurrentRoom() {
    platform::RoomClient* client = Client();
    return client && client->InRoom() ? client->CurrentRoom() : nullptr;
}

// No room counts as 0 players. A result of 2 therefore also proves that a client and a room exist,
// which several callers rely on when they use Client() unchecked.
int PlayerCount() {
    const platform::Room* room = CurrentRoom();
    return room ? room->PlayerCount() : 0;
}

bool IsMaster() {
    platform::RoomClient* client = Client();
    return client && client->InRoom() && client->IsMasterClient();
}

// Any race type other than TimeEvent gets the second caption.
std::string RaceTypeCaption() {
    return GameEnums::raceType == RaceType::TimeEvent ? "TIME-EVENT" : "TARGET-SET";
}

void SetActive(platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void MatchMakingScreen::OnCreate() {
    Screen::OnCreate();
    buttons.Bind(cancelButton, [this] { OnCancelButtonClicked(); });
    buttons.Bind(shareButton, [this] { OnShareButtonClicked(); });
}

void MatchMakingScreen::OnDestroy() {
    buttons.Clear();
    room.Clear();
}

// Called from Enable and undone by room.Clear in Disable, so room events reach the screen only
// between the two.
void MatchMakingScreen::Listen() {
    platform::RoomClient* client = Client();
    room.Attach(client);
    if (!client) return;
    room.Add(client->leftRoom, [this] { OnRoomLeft(); });
    room.Add(client->playerLeft, [this](const platform::RoomPlayer&) { UpdateUI(); });
    room.Add(client->masterClientSwitched, [this](int, int) {
        platform::Log::Info("Master Client switched from matchmaking...");
        UpdateUI();
    });
    room.Add(client->eventReceived, [this](uint8_t code, const platform::RoomValue& payload, int) {
        OnEvent(code, payload);
    });
}

void MatchMakingScreen::Enable() {
    Screen::Enable();
    Listen();
    // Each stay on this screen is a new room: its records and its hand-over are still to come.
    success = false;
    isPlayersConnected = false;
    // Must be true at the start, or OnRoomLeft would ignore a player who cancels early.
    IsRoomJoinTimeAvailable = true;
    if (raceTypeText) raceTypeText->SetText(RaceTypeCaption());
    if (themeText) themeText->SetText(std::string(EnumName(GameEnums::themeType)));
    if (const platform::Room* current = CurrentRoom()) {
        // A room without the property leaves the label alone; a property that is not a number
        // shows as 0.
        if (const platform::RoomValue* amount = current->Property(GameConstants::RACE_AMOUNT);
            amount && betAmountText)
            betAmountText->SetText(fmt::format("Bet Amount: {0}", amount->AsFloat().value_or(0)));
        platform::Log::Info("Create a matchmaking Record with roomName: {}",
                            GameConstants::UniqueRoomCode);
        // Limited to the master client so that the two players do not both create a record for the
        // same room.
        if (IsMaster()) SendMatchMakingRecord(true);
    }
    const bool isPrivate = GameEnums::raceItem == RaceItem::PrivateRace;
    SetActive(shareButton ? &shareButton->gameObject() : nullptr, isPrivate);
    SetActive(roomCodeText ? &roomCodeText->gameObject() : nullptr, isPrivate);
    StopTask(timerTask);
    // A private race has no countdown: it shows the code to pass on and waits for as long as the
    // player stays.
    if (isPrivate) {
        if (roomCodeText)
            roomCodeText->SetText("Room Code: " + std::string(GameConstants::PrivateRoomCode));
        if (countdownText) countdownText->SetText("");
    } else {
        timer = static_cast<float>(GameConstants::MatchMakingTime);
        timerTask = StartTask(CountDown());
    }
    // In a quick race the client that finds two players on entering makes itself master. This
    // comes after the record step above; placed before it, this client would pass the IsMaster
    // test and create a record as well.
    if (GameEnums::raceItem == RaceItem::QuickRace && PlayerCount() == 2) {
        Client()->SetMasterClient(Client()->LocalActorNumber());
        // Sends the change at once instead of leaving it queued.
        Client()->SendOutgoingCommands();
    }
    UpdateUI();
}

void MatchMakingScreen::Disable() {
    StopTask(timerTask);
    StopTask(handOverTask);
    room.Clear();
    Screen::Disable();
}

void MatchMakingScreen::Hide() {
    // Only the countdown ends here; the hand-over and the room subscriptions last until Disable.
    StopTask(timerTask);
    Screen::Hide();
}

void MatchMakingScreen::OnUpdate() {
    KV_PROFILE_SCOPE("MatchMakingScreen::OnUpdate");
    if (!isActive()) return;
    if (onlineCountText) {
        const platform::RoomClient* client = Client();
        // Adds a base from GameConstants to the client's own count: a base of 500 with 12 players
        // online shows 512. Without a client the base stands alone.
        onlineCountText->SetText(fmt::format("{0}", GameConstants::FakeAppOnlineUsersCount +
                                                        (client ? client->PlayersOnline() : 0)));
    }
    // Repeated each frame because a player's properties can arrive later than the player. The two
    // calls after it return at once when their flag is set.
    UpdateUI();
    CreateRaceAPIs();
    ChangeSceneOnPlayerConnected();
}

void MatchMakingScreen::SendMatchMakingRecord(bool create) {
    // Has to come before APIManager::Instance is dereferenced below.
    if (!ServerCallsOn()) return;
    const std::string mode(EnumName(GameEnums::raceType));
    const std::string track(EnumName(GameEnums::themeType));
    const std::string vehicle(EnumName(GameEnums::vehicleType));
    // Serves as both the success and the failure callback, so the outcome is only logged and the
    // player is not told of a failed record.
    auto log = [create](std::string_view reply) {
        platform::Log::Info("{} matchmaking record: {}", create ? "Create" : "Remove", reply);
    };
    APIManager& api = *APIManager::Instance;
    if (create)
        api.CreateMatchMakingRecord(GameConstants::UniqueRoomCode, GameConstants::BettingId, mode,
                                    track, vehicle, log, log);
    else
        api.RemoveMatchMakingRecord(GameConstants::UniqueRoomCode, GameConstants::BettingId, mode,
                                    track, vehicle, log, log);
}

void MatchMakingScreen::ShowPlayer(int actor, platform::Image* avatar, platform::Text* name) {
    const platform::Room* current = CurrentRoom();
    const platform::RoomPlayer* player = current ? current->Player(actor) : nullptr;
    if (!player) return;
    const platform::RoomValue* an = nullptr;
    if (auto it = player->customProperties.find(std::string(GameConstants::AVATAR_NUMBER));
        it != player->customProperties.end())
        an = &it->second;
    // Without an avatar number neither the picture nor the name is shown yet.
    if (!an) return;
    const auto number = an->ToInteger();
    // With 6 sprites the numbers 0 to 5 pick one; 6 or -1 keeps the current sprite, and the
    // picture is still made visible.
    if (avatar && number && *number >= 0 && static_cast<size_t>(*number) < avatarSprites.size())
        avatar->SetSprite(avatarSprites[static_cast<size_t>(*number)]);
    if (avatar) avatar->gameObject().SetActive(true);
    if (name) {
        name->SetText(player->nickname);
        name->gameObject().SetActive(true);
    }
}

void MatchMakingScreen::UpdateUI() {
    const platform::Room* current = CurrentRoom();
    if (!current || current->PlayerCount() < 1) return;
    // Cancelling is offered while the player waits alone and withdrawn once two are in the room;
    // if one leaves, the button comes back.
    if (cancelButton) cancelButton->gameObject().SetActive(current->PlayerCount() != 2);
    const int local = Client()->LocalActorNumber();
    for (const auto& [actor, player] : current->players) {
        // An opponent whose properties have not arrived is skipped, so the search indicator stays
        // on until there is something to show.
        if (!player.customProperties.count(std::string(GameConstants::AVATAR_NUMBER))) continue;
        if (actor == local) {
            ShowPlayer(actor, localAvatar, localName);
        } else {
            SetActive(opponentSearch, false);
            ShowPlayer(actor, opponentAvatar, opponentName);
        }
    }
}

void MatchMakingScreen::CreateRaceAPIs() {
    // There is no master check: each client that sees two players sends its own request, naming
    // the other as the opponent.
    if (success || PlayerCount() != 2) return;
    // Set before the server check and the reply, so there is one attempt per stay; a failed
    // request is not repeated on the next frame.
    success = true;
    const platform::Room* current = CurrentRoom();
    std::string opponentId;
    for (const auto& [actor, player] : current->players) {
        if (actor == Client()->LocalActorNumber()) continue;
        // If the opponent's USER_ID is missing or not a string, opponentId stays empty and the
        // request still goes out.
        auto it = player.customProperties.find(std::string(GameConstants::USER_ID));
        if (it != player.customProperties.end())
            if (const std::string* id = it->second.AsString()) opponentId = *id;
    }
    if (!ServerCallsOn()) return;
    ShowLoading();
    // Only private and money races have a name here; a quick race sends an empty type.
    const char* raceType = GameEnums::raceItem == RaceItem::PrivateRace     ? "Private"
                           : GameEnums::raceItem == RaceItem::PlayWithMoney ? "Public"
                                                                            : "";
    platform::Log::Info("CreateRaceAPIs : room {}", current->name);
    if (const platform::RoomValue* parn = current->Property(GameConstants::PLAY_AGAIN_ROOM_NAME))
        if (const std::string* marker = parn->AsString())
            platform::Log::Info("CreateRaceAPIs : PlayAgain {}", *marker);
    APIManager::Instance->CreateRace(
        raceType, opponentId, GameConstants::UniqueRoomCode, GameConstants::BettingId,
        guard.Wrap([this](std::string_view text) {
            // Both callbacks lower the overlay first, to match ShowLoading above. A successful
            // reply then shows nothing; an unreadable one gives the general error message.
            HideLoading();
            const auto reply = ReadRecord<CreateRaceReply>(text);
            if (!reply || reply->Status != ReplyStatus::SUCCESS)
                ShowMessageOver(this, reply ? reply->Message : SOMETHING_WENT_WRONG);
        }),
        guard.Wrap([this](std::string_view error) {
            HideLoading();
            ShowMessageOver(this, std::string(error));
        }));
}

void MatchMakingScreen::ChangeSceneOnPlayerConnected() {
    if (isPlayersConnected || PlayerCount() != 2) return;
    isPlayersConnected = true;
    StopTask(handOverTask);
    handOverTask = StartTask(HandOver());
}

// Both clients run this, but only the master announces the theme and loads the scene. After the
// two waits the room is examined afresh, since a player may have left or the master may have
// changed in the meantime.
platform::Task<void> MatchMakingScreen::HandOver() {
    GameConstants::PlayAgain = false;
    if (IsMaster()) {
        // The master sets Desert whatever theme was chosen before. The event goes to all
        // receivers, itself included, so its own caption is updated by OnEvent too.
        GameEnums::themeType = ThemeType::Desert;
        platform::RaiseEventOptions options;
        options.receivers = platform::ReceiverGroup::All;
        options.caching = platform::EventCaching::AddToRoomCache;
        Client()->RaiseEvent(THEME_PROPERTIES,
                             platform::RoomValue::Array{EnumNumber(ThemeType::Desert)}, options);
        Client()->SendOutgoingCommands();
        platform::Log::Info("Matchmaking Event Send.....");
    }
    co_await platform::WaitSeconds{waitTime};
    co_await platform::WaitUntil{[] {
        const platform::Room* current = CurrentRoom();
        // Losing the room ends the wait, which could otherwise never finish. PlayerCount is then 0
        // and IsMaster false, so the task stops below without a message.
        if (!current) return true;
        const platform::RoomPlayer* master = current->Player(current->masterClientId);
        return master && !master->isInactive;
    }};
    // Exactly 1 means this player is still in the room alone; closing the message then cancels the
    // search.
    if (PlayerCount() == 1) {
        ShowMessageOver(this, OPPONENT_LEFT, {[this] { OnCancelButtonClicked(); }});
        co_return;
    }
    // Asked again after the waits, so a client that became master during them is the one that
    // loads the scene.
    if (!IsMaster()) co_return;
    const std::string_view scene = GameEnums::vehicleType == VehicleType::Bike
                                       ? GameConstants::MULTIPLAYER_SCENE_BIKE
                                       : GameConstants::MULTIPLAYER_SCENE_CAR;
    Client()->LoadScene(scene);
    if (AnalyticsTracker::Instance) AnalyticsTracker::Instance->ScreenVisit(scene, SELF);
}

platform::Task<void> MatchMakingScreen::CountDown() {
    co_await platform::NextFrame{};
    while (timer > 0) {
        if (countdownText) countdownText->SetText(fmt::format("{0} SEC", timer));
        timer -= 1;
        co_await platform::WaitSeconds{1};
        // If ROOM_JOIN_SECONDS were 5, a lone player would be taken out of the room when the timer
        // drops from 6 to 5. The flag is cleared before the cancel, so the resulting OnRoomLeft
        // stays on this screen while the remaining seconds run down, and it also keeps the cancel
        // from repeating.
        if (timer > ROOM_JOIN_SECONDS) {
            IsRoomJoinTimeAvailable = true;
        } else if (IsRoomJoinTimeAvailable && PlayerCount() < 2) {
            platform::Log::Info("Matchmaking time left: {}", timer);
            IsRoomJoinTimeAvailable = false;
            OnCancelButtonClicked();
        }
    }
    // A room that holds both players is on its way to the race: the countdown leaves it be.
    if (PlayerCount() == 2) co_return;
    // Does nothing if the room was already left above. The flag must be true again before the
    // direct OnRoomLeft call, which would otherwise not open the lobby.
    OnCancelButtonClicked();
    IsRoomJoinTimeAvailable = true;
    OnRoomLeft();
}

void MatchMakingScreen::OnCancelButtonClicked() {
    platform::RoomClient* client = Client();
    // Outside a room there is nothing to cancel, so repeated calls send no second removal.
    if (!client || !client->InRoom()) return;
    GameConstants::PlayAgain = false;
    // The lobby is not opened here; that follows from the leftRoom event through OnRoomLeft.
    client->LeaveRoom(true);
    SendMatchMakingRecord(false);
}

void MatchMakingScreen::OnRoomLeft() {
    // The isActive check keeps a late event from navigating after the player has gone to another
    // screen.
    if (IsRoomJoinTimeAvailable && isActive()) GoToScreen(ScreenName::RaceSelectionScreen, SELF);
}

void MatchMakingScreen::OnShareButtonClicked() {
    platform::ShareSheet::Share(
        {"Share", "Share Code", SHARE_TEXT + std::string(GameConstants::PrivateRoomCode), "", ""});
}

void MatchMakingScreen::OnEvent(uint8_t code, const platform::RoomValue& payload) {
    if (code != THEME_PROPERTIES || !CurrentRoom()) return;
    const platform::RoomValue::Array* values = payload.AsArray();
    // The theme is expected as the first element of a non-empty array. Any other payload, or a
    // number that matches no ThemeType, is ignored and the current theme stays.
    if (!values || values->empty()) return;
    const auto number = values->front().ToInteger();
    const auto theme = number ? EnumFromNumber<ThemeType>(*number) : std::nullopt;
    if (!theme) return;
    GameEnums::themeType = *theme;
    platform::Log::Info("Matchmaking Event Received.....{0}", EnumNumber(*theme));
    if (themeText) themeText->SetText(std::string(EnumName(*theme)));
}

}  // namespace Korvane::UI

using Korvane::UI::MatchMakingScreen;
KV_REGISTER_COMPONENT_AS(MatchMakingScreen, MatchMakingScreen, UISystem::BaseUI::Fields(f),
                         f.Field("waitTime", &MatchMakingScreen::waitTime),
                         f.Field("avatarSprites", &MatchMakingScreen::avatarSprites),
                         f.Field("raceTypeText", &MatchMakingScreen::raceTypeText),
                         f.Field("themeText", &MatchMakingScreen::themeText),
                         f.Field("betAmountText", &MatchMakingScreen::betAmountText),
                         f.Field("countdownText", &MatchMakingScreen::countdownText),
                         f.Field("roomCodeText", &MatchMakingScreen::roomCodeText),
                         f.Field("onlineCountText", &MatchMakingScreen::onlineCountText),
                         f.Field("localAvatar", &MatchMakingScreen::localAvatar),
                         f.Field("localName", &MatchMakingScreen::localName),
                         f.Field("opponentAvatar", &MatchMakingScreen::opponentAvatar),
                         f.Field("opponentName", &MatchMakingScreen::opponentName),
                         f.Field("opponentSearch", &MatchMakingScreen::opponentSearch),
                         f.Field("cancelButton", &MatchMakingScreen::cancelButton),
                         f.Field("shareButton", &MatchMakingScreen::shareButton));
