/*
 * Keeps the profile page in step with the player state in GameConstants, which it both displays
 * and edits. Each Enable() clears the edit flag and requests the profile; the reply is stored
 * first and then copied from the store to the widgets. Typing in the full name goes straight to
 * the store and raises the flag, which decides whether Continue leaves at once or sends an update
 * first. The popups opened from here are closed again whenever the screen is enabled, shown,
 * hidden or disabled.
 */
#include "screens/ProfileScreen.h"

#include "api/APIManager.h"
#include "api/records/SendEmailOtpDataParser.h"
#include "api/records/UpdateProfileDataParser.h"
#include "api/records/UserProfile.h"
#include "core/GameConstants.h"
#include "core/PlayerProfileStore.h"
#include "integrations/AnalyticsTracker.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "screens/common/AccountPopupSupport.h"
#include "screens/common/ScreenNavigation.h"
#include "screens/common/ServerRequest.h"
#include "ui/CanvasUtility.h"
#include "ui/Popup.h"

#include <fmt/format.h>

namespace Korvane::UI {

using UISystem::CanvasUtility;
using UISystem::PopupName;
using UISystem::ScreenName;

namespace {
// Passed as the place the player comes from, both when leaving for another screen and when a popup
// visit is reported.
constexpr const char* SELF = "ProfileScreen";
}

void ProfileScreen::OnCreate() {
    Screen::OnCreate();
    buttons.Bind(continueButton, [this] { OnContinueButton(); });
    buttons.Bind(emailVerificationButton, [this] { OnEmailVerificationButton(); });
    buttons.Bind(emailCodeButton, [this] { OpenPopup(PopupName::EmailOTPPopup); });
    buttons.Bind(referralRecordsButton, [this] { OpenPopup(PopupName::ReferralRecordsPopup); });
    buttons.Bind(withdrawalHistoryButton, [this] { OpenPopup(PopupName::WithdrawalHistoryPopup); });
    buttons.Bind(transactionButton, [this] { OpenPopup(PopupName::TransactionPopup); });
    buttons.Bind(gameHistoryButton, [this] { OpenPopup(PopupName::GameHistoryPopup); });
    buttons.Bind(avatarButton, [this] { OpenPopup(PopupName::AvatarPopup); });
    // The id is kept because OnDestroy() needs it to unsubscribe; it stays 0 when the screen has
    // no name field.
    if (FullName)
        fullNameSubscription = FullName->onValueChanged.Subscribe(
            [this](const std::string& text) { OnFullNameChanged(text); });
    avatarSubscription = PlayerProfileStore::AvatarChanged.Subscribe([this] { ShowAvatar(); });
    // AvatarChanged reports later changes only, so the current avatar has to be drawn once here.
    ShowAvatar();
    Refresh();
}

void ProfileScreen::OnDestroy() {
    buttons.Clear();
    // AvatarChanged belongs to the store, not to this screen, and its handler captures this: left
    // subscribed, it would call into a destroyed screen.
    PlayerProfileStore::AvatarChanged.Unsubscribe(avatarSubscription);
    if (FullName && fullNameSubscription)
        FullName->onValueChanged.Unsubscribe(fullNameSubscription);
}

void ProfileScreen::ShowAvatar() {
    const int index = GameConstants::CurrentAvatar;
    // With four sprites, indexes 0 to 3 pick a picture, while -1 or 4 changes nothing.
    if (ProfilePicture && index >= 0 && static_cast<size_t>(index) < avatarSprites.size())
        ProfilePicture->SetSprite(avatarSprites[static_cast<size_t>(index)]);
}

// Copies one way, from the store to the widgets. If the name field were set with notification,
// OnFullNameChanged() would raise inputFieldChange and Continue would send an update for a name
// nobody edited.
void ProfileScreen::Refresh() {
    const std::string playerName = GameConstants::PlayerName;
    if (PlayerName) PlayerName->SetText(playerName);
    if (PlayerNameForUI) PlayerNameForUI->SetText(playerName);
    if (MobileNumber) MobileNumber->SetText(GameConstants::UserMobileNumber);
    // Without notifying: a refresh from the store is no edit of the player's.
    if (FullName) FullName->SetTextWithoutNotify(std::string(GameConstants::UserFullName));
    if (EmailAddress)
        EmailAddress->SetTextWithoutNotify(std::string(GameConstants::UserEmailAddress));
}

// The two states exclude each other: a verified address shows the mark, hides both buttons and
// locks the field, and an unverified one does the reverse.
void ProfileScreen::ShowEmailState() {
    const bool verified = GameConstants::EmailVerified;
    if (emailVerifiedObject) emailVerifiedObject->SetActive(verified);
    if (emailVerificationButton) emailVerificationButton->gameObject().SetActive(!verified);
    if (emailCodeButton) emailCodeButton->gameObject().SetActive(!verified);
    if (EmailAddress) EmailAddress->readOnly = verified;
}

void ProfileScreen::Enable() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Enable();
    // Cleared before the request goes out, because OnProfileReply() takes a raised flag to mean
    // that the player has typed since this opening.
    inputFieldChange = false;
    // The totals already in the store fill the labels until the reply brings newer ones.
    if (TotalWin)
        TotalWin->SetText(fmt::format("{}", static_cast<float>(GameConstants::WinBattle)));
    if (TotalGame)
        TotalGame->SetText(fmt::format("{}", static_cast<float>(GameConstants::TotalBattle)));
    RequestProfile();
    ShowEmailState();
}

void ProfileScreen::RequestProfile() {
    ServerRequest::Send<UserProfile>(
        guard, ServerRequest::Over(this, PROFILE_NOT_RETRIEVED),
        [](APIManager& api, auto onReply, auto onFailed) {
            api.GetProfile(std::move(onReply), std::move(onFailed));
        },
        [this](const UserProfile& record) { OnProfileReply(record); });
}

void ProfileScreen::OnProfileReply(const UserProfile& record) {
    // A refused reply, or one without data, shows the server's message and leaves store and
    // widgets as they were. The test also protects the dereference of Data below.
    if (!record.Data || record.Status != ReplyStatus::SUCCESS) return ShowInfoPopUp(record.Message);
    const UserProfileData& data = *record.Data;
    // A name typed while the request ran is the player's: a late reply must not undo it.
    const std::string typedName = TypedFullName();
    PlayerProfileStore::StoreAccount(data);
    PlayerProfileStore::StoreStanding(data);
    // Has to come after StoreAccount() and before Refresh(), which writes the stored name into the
    // field. If the server sends "Ann" after the player typed "Anna", "Anna" goes back into the
    // store here and the field keeps it.
    if (inputFieldChange) GameConstants::UserFullName = typedName;
    Refresh();
    if (TotalWin) TotalWin->SetText(fmt::format("{}", data.races.Win));
    if (TotalGame) TotalGame->SetText(fmt::format("{}", data.races.Total));
}

// Without a name field the stored name stands in, so callers can write the result back to the
// store without losing anything.
std::string ProfileScreen::TypedFullName() const {
    if (FullName) return FullName->text;
    return std::string(GameConstants::UserFullName);
}

// Runs for the player's edits, as Refresh() sets the field without notifying. Typing the old name
// back does not lower the flag; only Enable() does.
void ProfileScreen::OnFullNameChanged(const std::string& text) {
    GameConstants::UserFullName = text;
    inputFieldChange = true;
}

// An unedited name needs no server call, so the player moves on at once. After an edit the screen
// is left only from OnUpdateReply(), once the server has accepted the change.
void ProfileScreen::OnContinueButton() {
    if (!inputFieldChange) {
        GoToScreen(ScreenName::RaceSelectionScreen, SELF);
        return;
    }
    if (!ServerCallsOn()) return;
    // The field holds the edit: another reply (the lobby's automatic login) may have stored
    // the server's name since it was typed.
    GameConstants::UserFullName = TypedFullName();
    // UpdateProfile() is handed the callbacks but no name, so the store must hold the edit before
    // this call.
    ServerRequest::Send<UpdateProfileDataParser>(
        guard, ServerRequest::Over(this, PROFILE_NOT_UPDATED),
        [](APIManager& api, auto onReply, auto onFailed) {
            api.UpdateProfile(std::move(onReply), std::move(onFailed));
        },
        [this](const UpdateProfileDataParser& record) { OnUpdateReply(record); });
}

void ProfileScreen::OnUpdateReply(const UpdateProfileDataParser& record) {
    // A refusal keeps the player here with inputFieldChange still raised, so the next Continue
    // sends the name again.
    if (!record.Data || record.Status != ReplyStatus::SUCCESS) return ShowInfoPopUp(record.Message);
    if (FullName) GameConstants::UserFullName = FullName->text;
    GoToScreen(ScreenName::RaceSelectionScreen, SELF);
}

// Only asks for the code to be sent. The reply's message is shown whatever its status, and
// EmailVerified is not changed here.
void ProfileScreen::OnEmailVerificationButton() {
    if (GameConstants::EmailVerified) return;
    // With the server calls off nothing is sent, so no overlay is raised to wait for it.
    const bool sent = ServerRequest::Send<SendEmailOtpDataParser>(
        guard, ServerRequest::Over(this),
        [](APIManager& api, auto onReply, auto onFailed) {
            api.SendEmailVerificationCode(std::move(onReply), std::move(onFailed));
        },
        [this](const SendEmailOtpDataParser& record) { ShowInfoPopUp(record.Message); });
    if (sent) Show();
}

void ProfileScreen::OpenPopup(PopupName name) {
    CanvasUtility::ShowPopups(this, popupViews, name);
    // The tracker is optional: without one the popup still opens and the visit goes unreported.
    if (AnalyticsTracker::Instance)
        AnalyticsTracker::Instance->ScreenVisit(UISystem::NameOf(name), SELF);
}

void ProfileScreen::Back() {
    // A popup stacked on the profile takes the back key itself.
    if (!canvas || !canvas->enabled() || visibleBaseUI.size() > 1) return;
    // Back follows the same path as Continue, so an edited name is sent to the server before the
    // screen is left.
    OnContinueButton();
}

void ProfileScreen::ShowInfoPopUp(const std::string& information) {
    ShowMessageOver(this, information);
}

// Closes the list's popups before the base class shows the screen, so it comes up with none of
// them left open from before.
void ProfileScreen::Show() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Show();
}

void ProfileScreen::Hide() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Hide();
}

void ProfileScreen::Disable() {
    CanvasUtility::DisablePopup(popupViews);
    Screen::Disable();
}

}  // namespace Korvane::UI

using Korvane::UI::ProfileScreen;
// The widget pointers start as null, and the labels, input fields and picture are tested before
// use, so a prefab that leaves one unset loses only that part of the page.
KV_REGISTER_COMPONENT_AS(
    ProfileScreen, ProfileScreen, UISystem::BaseUI::Fields(f),
    f.Field("avatarSprites", &ProfileScreen::avatarSprites),
    f.Field("ProfilePicture", &ProfileScreen::ProfilePicture),
    f.Field("PlayerName", &ProfileScreen::PlayerName),
    f.Field("PlayerNameForUI", &ProfileScreen::PlayerNameForUI),
    f.Field("MobileNumber", &ProfileScreen::MobileNumber),
    f.Field("TotalWin", &ProfileScreen::TotalWin), f.Field("TotalGame", &ProfileScreen::TotalGame),
    f.Field("FullName", &ProfileScreen::FullName),
    f.Field("EmailAddress", &ProfileScreen::EmailAddress),
    f.Field("emailVerificationButton", &ProfileScreen::emailVerificationButton),
    f.Field("emailVerifiedObject", &ProfileScreen::emailVerifiedObject),
    f.Field("continueButton", &ProfileScreen::continueButton),
    f.Field("emailCodeButton", &ProfileScreen::emailCodeButton),
    f.Field("referralRecordsButton", &ProfileScreen::referralRecordsButton),
    f.Field("withdrawalHistoryButton", &ProfileScreen::withdrawalHistoryButton),
    f.Field("transactionButton", &ProfileScreen::transactionButton),
    f.Field("gameHistoryButton", &ProfileScreen::gameHistoryButton),
    f.Field("avatarButton", &ProfileScreen::avatarButton));
