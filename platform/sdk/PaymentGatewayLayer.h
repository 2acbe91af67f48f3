#pragma once
// The payment-gateway plugin's stand-in and its bridge in one: getInstance() is the plugin's
// utility class, doPayment() its payment start with the plugin's 17 arguments. The gateway's
// pages are the checkout page (ui/GatewayCheckout.json) drawn over the game, where the player
// picks an outcome; the gateway is the game server's checkout simulator, reached on this
// machine only, which settles the order (its webhook) and returns the signed completion report.
// The report reaches the listener on the layer's own thread, as the plugin's does. What the
// game asks and what the gateway answers is appended to payment-gateway.jsonl. Main thread,
// except the listener's calls.
#include "platform/http/HttpTypes.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PaymentGatewayLayer {
public:
    static constexpr const char* RECORD_FILE = "payment-gateway.jsonl";
    static constexpr const char* CHECKOUT_PAGE = "ui/GatewayCheckout.json";

    /// The plugin's listener interface; onPaymentInit runs on the layer's thread.
    class PaymentInitListener {
    public:
        virtual ~PaymentInitListener() = default;
        virtual void onPaymentInit(std::string response) = 0;
        virtual void onActivityResult() = 0;
    };
    /// The app's current activity, as the platform's player activity exposes it.
    struct Activity {
        std::string name;
    };
    enum class Outcome { SUCCESS, FAILED, CANCELLED };
    using CertificateFactory = std::function<std::shared_ptr<CertificateHandler>()>;

    static PaymentGatewayLayer* getInstance();
    static Activity* CurrentActivity();
    /// How the gateway's certificate is checked (the system's CA check when unset).
    static void SetCertificateHandler(CertificateFactory factory);

    /// Opens the checkout of one order. Throws std::invalid_argument for a missing activity,
    /// listener, order or token, or a notification address not on this machine.
    void doPayment(Activity* activity, std::shared_ptr<PaymentInitListener> listener,
                   std::string_view paymentMode, std::string_view appId,
                   std::string_view isUpiIntent, std::string_view isAmazonPay,
                   std::string_view isGpay, std::string_view isPhonePe, std::string_view token,
                   std::string_view name, std::string_view mobile, std::string_view email,
                   std::string_view orderId, std::string_view currency, std::string_view amount,
                   std::string_view paymentMethods, std::string_view webhook);

    /// Whether a checkout is open, and its order's amount and id.
    bool CheckoutOpen() const;
    std::string CheckoutAmount() const;
    std::string CheckoutOrderId() const;
    /// The player's choice on the checkout: closes it, asks the gateway and reports.
    void Complete(Outcome outcome);

    /// Waits for the report thread and forgets the open checkout (tests, shutdown).
    static void Reset();
    static std::vector<nlohmann::json> Recorded();

private:
    PaymentGatewayLayer() = default;
};

}  // namespace platform
