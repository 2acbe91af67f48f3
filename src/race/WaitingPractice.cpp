/*
 * Lets a player who waits alone for an opponent drive a practice vehicle in the meantime.
 * StartPractice instantiates the drive and swaps the matchmaking content for an overlay, and
 * EndPractice undoes both. The drive pointer is the whole state: non-null means practice is
 * running. OnUpdate ends the practice as soon as IsOffered turns false, and until then copies the
 * countdown and the cancel button's visibility to the overlay.
 */
#include "race/WaitingPractice.h"

#include "core/GameEnums.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/prefabs/Instantiate.h"
#include "platform/render/RenderSettings.h"
#include "platform/rooms/RoomClient.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "race/BikePracticeManager.h"
#include "race/CarPracticeManager.h"
#include "screens/MatchMakingScreen.h"

namespace Korvane {

namespace {

// Gives 0 without a client or outside a room, so leaving the room also fails the "exactly one
// player" test in IsOffered.
int PlayersInRoom() {
    const platform::RoomClient* client = platform::RoomClient::Current();
    return client && client->InRoom() ? client->CurrentRoom()->PlayerCount() : 0;
}

// Skips the call when the state already matches, since OnUpdate comes through here every frame.
void SetShown(platform::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

void WaitingPractice::OnCreate() {
    matchMaking = GetComponent<UI::MatchMakingScreen>();
    buttons.Bind(practiceButton, [this] { StartPractice(); });
    buttons.Bind(cancelButton, [this] { OnCancelButtonClicked(); });
    buttons.Bind(backButton, [this] { EndPractice(); });
    buttons.Bind(recentreButton, [this] {
        // Looked up at the click, because the manager exists only while a drive does.
        if (PracticeManager* manager = Drive()) manager->RespawnToCenter();
    });
}

void WaitingPractice::OnDestroy() {
    // The bound callbacks capture this, so they must not outlive the component.
    buttons.Clear();
}

bool WaitingPractice::IsOffered() const {
    return matchMaking && matchMaking->isActive() && !matchMaking->isPlayersConnected &&
           GameEnums::raceItem == RaceItem::PlayWithMoney && PlayersInRoom() == 1;
}

PracticeManager* WaitingPractice::Drive() const {
    if (!drive) return nullptr;
    if (auto* car = drive->GetComponentInChildren<CarPracticeManager>()) return car;
    return drive->GetComponentInChildren<BikePracticeManager>();
}

void WaitingPractice::StartPractice() {
    // A second click while a drive runs is ignored, and the offer is checked again because it may
    // have lapsed since the button was last updated.
    if (drive || !IsOffered()) return;
    const platform::PrefabRef& chosen =
        GameEnums::vehicleType == VehicleType::Bike ? bikeDrive : carDrive;
    const auto prefab = chosen.Get();
    if (!prefab) {
        platform::Log::Error("practice while waiting: no drive template");
        return;
    }
    // Saved before the drive is instantiated, so that EndPractice can undo whatever the drive
    // changes in the render settings.
    savedLook = platform::RenderSettings::Current();
    drive = platform::Instantiate(*prefab);
    if (!drive) return;
    platform::Log::Info("Practice while waiting started");
    SetShown(content, false);
    SetShown(overlay, true);
    // Fills the overlay at once instead of leaving old text until the next update.
    FollowScreen();
}

void WaitingPractice::EndPractice() {
    if (!drive) return;
    // The manager is found inside the drive's own hierarchy, so it has to be dismantled before the
    // drive is destroyed.
    if (PracticeManager* manager = Drive()) manager->Dismantle();
    platform::GameObject::Destroy(drive);
    drive = nullptr;
    platform::RenderSettings::Current() = savedLook;
    platform::Log::Info("Practice while waiting ended");
    SetShown(overlay, false);
    SetShown(content, true);
}

void WaitingPractice::OnCancelButtonClicked() {
    // Does nothing without a drive, so cancelling works the same with or without practice; the
    // matchmaking content is back before its own cancel handler runs.
    EndPractice();
    if (matchMaking) matchMaking->OnCancelButtonClicked();
}

void WaitingPractice::FollowScreen() {
    if (!matchMaking) return;
    if (countdownText && matchMaking->countdownText)
        countdownText->SetText(matchMaking->countdownText->text);
    if (cancelButton && matchMaking->cancelButton)
        SetShown(&cancelButton->gameObject(), matchMaking->cancelButton->gameObject().activeSelf());
}

void WaitingPractice::OnUpdate() {
    KV_PROFILE_SCOPE("WaitingPractice::OnUpdate");
    // The opponent's arrival, a room left (cancel, the 15-second rule) or the screen's end stop
    // the drive in the frame they are seen; the matchmaking goes on as if it never ran.
    if (drive && !IsOffered()) EndPractice();
    // Comes after the check above, so in the frame a drive ends the button already sees drive as
    // null.
    if (practiceButton) SetShown(&practiceButton->gameObject(), !drive && IsOffered());
    if (drive) FollowScreen();
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::WaitingPractice, WaitingPractice,
                         f.Field("carDrive", &Korvane::WaitingPractice::carDrive),
                         f.Field("bikeDrive", &Korvane::WaitingPractice::bikeDrive),
                         f.Field("practiceButton", &Korvane::WaitingPractice::practiceButton),
                         f.Field("content", &Korvane::WaitingPractice::content),
                         f.Field("overlay", &Korvane::WaitingPractice::overlay),
                         f.Field("countdownText", &Korvane::WaitingPractice::countdownText),
                         f.Field("cancelButton", &Korvane::WaitingPractice::cancelButton),
                         f.Field("backButton", &Korvane::WaitingPractice::backButton),
                         f.Field("recentreButton", &Korvane::WaitingPractice::recentreButton));
