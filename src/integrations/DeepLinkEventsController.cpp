/*
 * Passes login, sign-up, payment and user-id events on to the attribution service. The Raise
 * methods fill in a data record and raise the matching event; the handlers subscribed in OnEnable
 * send it to the service and write a redacted log line. The record belongs to APIManager when
 * there is one, so values put there earlier travel with the event. OnStart sets up the service
 * itself.
 */
#include "integrations/DeepLinkEventsController.h"

#include "api/APIManager.h"
#include "core/GameConstants.h"
#include "platform/engine/BuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/Redaction.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/sdk/AttributionLayer.h"

namespace Korvane {
namespace {

using platform::AttributionLayer;
using platform::Redaction;

/// Build setting: the service counts every start as a fresh install (debug mode).
constexpr std::string_view SIMULATE_FRESH_INSTALLS = "attributionSimulateFreshInstalls";

// Returns a reference either to APIManager's record or to `fallback`, so the caller's fallback
// must outlive its use. What the Raise methods write into APIManager's record stays there after
// the event.
DeepLinkEventData& SharedRecord(DeepLinkEventData& fallback) {
    return APIManager::Instance ? APIManager::Instance->deepLinkEventData : fallback;
}

}  // namespace

void DeepLinkEventsController::RaiseLoginCompleted() {
    DeepLinkEventData blank;
    DeepLinkEventData& data = SharedRecord(blank);
    // Only the name is refreshed; the affiliation goes out as the record holds it, or as a new
    // record's default when there is no APIManager.
    data.playerName = GameConstants::PlayerName.Get();
    LoginCompleted(data);
}

void DeepLinkEventsController::RaiseSignUpCompleted() {
    DeepLinkEventData blank;
    DeepLinkEventData& data = SharedRecord(blank);
    data.playerName = GameConstants::PlayerName.Get();
    SignUpCompleted(data);
}

// Sets only the message. The player name and the added amount are taken from the record as they
// stand, so they must be filled in before this call.
void DeepLinkEventsController::RaiseAddMoneyCompleted() {
    DeepLinkEventData blank;
    DeepLinkEventData& data = SharedRecord(blank);
    data.transactionMessage = "Payment Success";
    AddMoneyCompleted(data);
}

void DeepLinkEventsController::OnStart() {
    if (platform::BuildSettings::GetBool(SIMULATE_FRESH_INSTALLS)) AttributionLayer::SetDebug();
    AttributionLayer::EnableTracking(true);
    // An empty error text means success. The callback captures nothing, so it does not depend on
    // this controller still existing when the answer arrives.
    AttributionLayer::Init([](const nlohmann::json& parameters, const std::string& error) {
        if (!error.empty()) {
            platform::Log::Error("{}", Redaction::Redact(error));
            return;
        }
        platform::Log::Info("{}", Redaction::Redact(parameters.dump()));
    });
}

void DeepLinkEventsController::OnEnable() {
    // The lambdas hold `this`, so each id is kept for OnDisable to end the subscription.
    loginId = LoginCompleted.Subscribe([this](const DeepLinkEventData& d) { OnLogin(d); });
    signUpId = SignUpCompleted.Subscribe([this](const DeepLinkEventData& d) { OnSignUp(d); });
    addMoneyId = AddMoneyCompleted.Subscribe([this](const DeepLinkEventData& d) { OnAddMoney(d); });
    setUserId = SetUserID.Subscribe([this](const DeepLinkEventData& d) { OnSetUserId(d); });
}

void DeepLinkEventsController::OnDisable() {
    LoginCompleted.Unsubscribe(loginId);
    SignUpCompleted.Unsubscribe(signUpId);
    AddMoneyCompleted.Unsubscribe(addMoneyId);
    SetUserID.Unsubscribe(setUserId);
    // Cleared so that ids of ended subscriptions are not used again.
    loginId = signUpId = addMoneyId = setUserId = 0;
}

void DeepLinkEventsController::OnLogin(const DeepLinkEventData& data) {
    // The service receives the values as they are; only the log line is redacted.
    AttributionLayer::SendEvent(AttributionLayer::LOGIN,
                                {{"alias", data.playerName}, {"affiliation", data.affiliation}});
    platform::Log::Info("Login : {} : {}", Redaction::Redact(data.playerName),
                        Redaction::Redact(data.affiliation));
}

void DeepLinkEventsController::OnSignUp(const DeepLinkEventData& data) {
    AttributionLayer::SendEvent(AttributionLayer::COMPLETE_REGISTRATION,
                                {{"alias", data.playerName}});
    platform::Log::Info("COMPLETE_REGISTRATION : {}", Redaction::Redact(data.playerName));
}

void DeepLinkEventsController::OnAddMoney(const DeepLinkEventData& data) {
    AttributionLayer::SendEvent(AttributionLayer::PURCHASE,
                                {{"alias", data.playerName},
                                 {"affiliation", data.affiliation},
                                 {"currency", "USD"},
                                 {"tax", 0},
                                 {"revenue", data.addedAmount},
                                 {"shipping", data.addedAmount},
                                 {"description", data.transactionMessage}});
    // The texts pass through redaction, while the amount is logged as a plain number.
    platform::Log::Info("Add Money : {} : {} : {} : {}", Redaction::Redact(data.playerName),
                        Redaction::Redact(data.affiliation), data.addedAmount,
                        Redaction::Redact(data.transactionMessage));
}

void DeepLinkEventsController::OnSetUserId(const DeepLinkEventData& data) {
    // The player name serves as the identity. The service's JSON answer is turned into text first,
    // so that redaction covers all of it before it is logged.
    const nlohmann::json install = AttributionLayer::SetIdentity(data.playerName);
    platform::Log::Info("{}", Redaction::Redact(install.dump()));
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(Korvane::DeepLinkEventsController, DeepLinkEventsController);
