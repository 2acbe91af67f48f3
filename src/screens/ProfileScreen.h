#pragma once
// The player's identity and race record from the server: the full name can be changed, the
// e-mail address verified with a code, an avatar picked and the history popups opened.
#include "screens/common/ButtonBindings.h"
#include "screens/common/ReplyGuard.h"
#include "ui/PopupList.h"
#include "ui/PopupName.h"
#include "ui/Screen.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace platform

namespace Korvane {
struct UpdateProfileDataParser;
struct UserProfile;
}  // namespace Korvane

namespace Korvane::UI {

class ProfileScreen : public UISystem::Screen, public UISystem::PopupList {
public:
    static constexpr const char* PROFILE_NOT_RETRIEVED = "User Profile not retrieve";
    static constexpr const char* PROFILE_NOT_UPDATED = "User Profile not updated";

    std::vector<std::string> avatarSprites;  ///< index = GameConstants::CurrentAvatar
    platform::Image* ProfilePicture = nullptr;
    platform::Text* PlayerName = nullptr;
    platform::Text* PlayerNameForUI = nullptr;
    platform::Text* MobileNumber = nullptr;
    platform::Text* TotalWin = nullptr;
    platform::Text* TotalGame = nullptr;
    platform::InputField* FullName = nullptr;
    platform::InputField* EmailAddress = nullptr;
    platform::Button* emailVerificationButton = nullptr;
    platform::GameObject* emailVerifiedObject = nullptr;
    bool inputFieldChange = false;  ///< the full name was edited since the last Enable()

    platform::Button* continueButton = nullptr;
    platform::Button* emailCodeButton = nullptr;  ///< opens the e-mail code popup
    platform::Button* referralRecordsButton = nullptr;
    platform::Button* withdrawalHistoryButton = nullptr;
    platform::Button* transactionButton = nullptr;
    platform::Button* gameHistoryButton = nullptr;
    platform::Button* avatarButton = nullptr;

    /// Shows the avatar of GameConstants::CurrentAvatar; an index outside the list keeps the
    /// picture as it is.
    void ShowAvatar();
    void OnFullNameChanged(const std::string& text);
    std::string TypedFullName() const;
    void OnContinueButton();
    void OnEmailVerificationButton();
    /// Opens a popup of the list over the profile and reports the visit.
    void OpenPopup(UISystem::PopupName name);

    void OnCreate() override;
    void OnDestroy() override;
    using UISystem::Screen::Show;
    void Show() override;
    void Hide() override;
    void Enable() override;
    void Disable() override;
    void Back() override;

private:
    /// Labels and fields from the player state store.
    void Refresh();
    void ShowEmailState();
    void RequestProfile();
    void OnProfileReply(const UserProfile& record);
    void OnUpdateReply(const UpdateProfileDataParser& record);
    void ShowInfoPopUp(const std::string& information);

    ButtonBindings buttons;
    platform::SubscriptionId fullNameSubscription = 0;
    platform::SubscriptionId avatarSubscription = 0;
    ReplyGuard guard;
};

}  // namespace Korvane::UI
