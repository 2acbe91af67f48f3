#pragma once
// Starts the social network's SDK so that app activations are counted by that network. Social
// login is not offered: the button's callbacks are stored and never called.
#include "platform/engine/Component.h"

#include <functional>

namespace Korvane {

class SocialSdkManager : public platform::Component {
public:
    static inline SocialSdkManager* Instance = nullptr;

    std::function<void()> OnLoginSuccess;
    std::function<void()> OnLoginFailed;

    /// Stores the two callbacks; nothing else happens.
    void OnLoginWithSocialButtonClicked(std::function<void()> onSuccess,
                                        std::function<void()> onFailed);
    void LoginWithSocialNetwork() {}
    void GetUserInfo() {}
    void GetUserProfilePicture() {}

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace Korvane
