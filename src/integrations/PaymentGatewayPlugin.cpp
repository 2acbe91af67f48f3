/*
 * Hands an order and the player's stored name, phone and email to the payment plugin, and the
 * plugin's text answer to the caller's callback. StartPayment wraps that callback in a listener,
 * which receives the answer separately from the return value. The plugin and the activity are
 * looked up on first use and kept until the process ends.
 */
#include "integrations/PaymentGatewayPlugin.h"

#include "api/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"
#include "api/records/CreateTokenData.h"
#include "core/GameConstants.h"
#include "platform/engine/Log.h"

#include <exception>
#include <memory>
#include <utility>

namespace Korvane {

PaymentGatewayPlugin::PaymentInitListener::PaymentInitListener(
    std::function<void(std::string)> onResponse)
    : onResponse(std::move(onResponse)) {}

void PaymentGatewayPlugin::PaymentInitListener::onPaymentInit(std::string response) {
    // Calling an empty std::function throws, so a caller that wants no answer may pass none.
    if (onResponse) onResponse(std::move(response));
}

platform::PaymentGatewayLayer* PaymentGatewayPlugin::Plugin() {
    static platform::PaymentGatewayLayer* const plugin =
        platform::PaymentGatewayLayer::getInstance();
    return plugin;
}

platform::PaymentGatewayLayer::Activity* PaymentGatewayPlugin::Activity() {
    static platform::PaymentGatewayLayer::Activity* const activity =
        platform::PaymentGatewayLayer::CurrentActivity();
    return activity;
}

void PaymentGatewayPlugin::Init() {
    // Called only for its lookup, so that it happens here and not at the first payment.
    Plugin();
    // The gateway's pages are served by the game server here: the same key pin holds.
    platform::PaymentGatewayLayer::SetCertificateHandler(
        [] { return std::make_shared<AcceptAllCertificatesSignedWithASpecificKeyPublicKey>(); });
}

bool PaymentGatewayPlugin::StartPayment(const CreateTokenData& order,
                                        std::function<void(std::string)> onResponse) {
    try {
        // Plugin() and Activity() are called inside the try, so a lookup that throws also ends in
        // false.
        Plugin()->doPayment(
            Activity(), std::make_shared<PaymentInitListener>(std::move(onResponse)),
            order.PaymentMode, order.AppId, order.IsUpiIntent, order.IsAmazonPay, order.IsGpay,
            order.IsPhonePe, order.Token, std::string(GameConstants::UserFullName),
            std::string(GameConstants::UserMobileNumber),
            std::string(GameConstants::UserEmailAddress), order.OrderId, order.Currency,
            order.Amount, order.PaymentMethods, order.Webhook);
        // True means only that doPayment returned without throwing, not that the payment
        // succeeded.
        return true;
    } catch (const std::exception& error) {
        platform::Log::Error("payment gateway: {}", error.what());
        return false;
    }
}

}  // namespace Korvane
