#pragma once
// Turns the client's login, sign-up and add-money moments into the attribution service's
// standard events. Screens fill APIManager::Instance->deepLinkEventData and raise one of the
// static events; with no controller alive nothing listens, so raising is always harmless.
#include "api/DeepLinkEventData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace Korvane {

class DeepLinkEventsController : public platform::Component {
public:
    using EventType = platform::Event<const DeepLinkEventData&>;

    /// Sets the service's user identity to playerName.
    static inline EventType SetUserID;
    /// The login OTP popup, when the player acknowledges a verified OTP.
    static inline EventType LoginCompleted;
    /// The sign-up OTP popup, at the same point.
    static inline EventType SignUpCompleted;
    /// The payment flow, when the gateway reports a result.
    static inline EventType AddMoneyCompleted;

    // What screens call. Each fills APIManager::Instance->deepLinkEventData (a blank record
    // when there is no APIManager) and raises the event with it; harmless with no controller.

    /// playerName = GameConstants::PlayerName, then LoginCompleted.
    static void RaiseLoginCompleted();
    /// playerName = GameConstants::PlayerName, then SignUpCompleted.
    static void RaiseSignUpCompleted();
    /// transactionMessage = "Payment Success", then AddMoneyCompleted.
    static void RaiseAddMoneyCompleted();

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLogin(const DeepLinkEventData& data);
    void OnSignUp(const DeepLinkEventData& data);
    void OnAddMoney(const DeepLinkEventData& data);
    void OnSetUserId(const DeepLinkEventData& data);

    platform::SubscriptionId loginId = 0;
    platform::SubscriptionId signUpId = 0;
    platform::SubscriptionId addMoneyId = 0;
    platform::SubscriptionId setUserId = 0;
};

}  // namespace Korvane
