#pragma once
// The thin bridge to the payment-gateway plugin: its utility class, the plugin instance and
// the app's current activity, each looked up once and kept; a payment start with the plugin's
// argument list; the plugin's answer through the listener proxy.
#include "platform/sdk/PaymentGatewayLayer.h"

#include <functional>
#include <string>

namespace Korvane {

struct CreateTokenData;

class PaymentGatewayPlugin {
public:
    /// The listener the plugin calls; `onResponse` may run on the plugin's thread.
    class PaymentInitListener : public platform::PaymentGatewayLayer::PaymentInitListener {
    public:
        explicit PaymentInitListener(std::function<void(std::string)> onResponse);
        void onPaymentInit(std::string response) override;
        void onActivityResult() override {}

    private:
        std::function<void(std::string)> onResponse;
    };

    /// Looks the plugin up (once) and checks the gateway's certificate like the server's.
    static void Init();
    /// Starts the payment of `order` for the player of the state store. A plugin that throws
    /// is logged and leaves the attempt without an answer; false then.
    static bool StartPayment(const CreateTokenData& order,
                             std::function<void(std::string)> onResponse);

private:
    static platform::PaymentGatewayLayer* Plugin();
    static platform::PaymentGatewayLayer::Activity* Activity();
};

}  // namespace Korvane
