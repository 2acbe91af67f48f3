#pragma once

#include "server/core/ServiceContext.h"
#include "server/http/ApiRouter.h"
#include "server/payments/GatewaySignature.h"

#include <optional>

namespace KorvaneServer {

// Adding money: an order per payment token, the gateway's signed completion report checked and
// credited once per order, whether it comes from the client or from the gateway's webhook.
// With --dev a gateway simulator completes checkouts with the outcome the caller chooses.
class PaymentService {
public:
    explicit PaymentService(const ServiceContext& context) : ctx(context) {}
    void Register(ApiRouter& router);

private:
    ApiReply CreateToken(const ApiRequest& form, const Caller& caller);
    ApiReply UpdateStatus(const ApiRequest& form, const Caller& caller);
    ApiReply Webhook(const ApiRequest& form);
    ApiReply Checkout(const ApiRequest& form);

    /// Checks a report and settles its order; `userId` limits it to the caller's own orders.
    ApiReply Settle(const GatewayReport& report, const std::string& signature,
                    std::optional<std::int64_t> userId);
    nlohmann::json OrderData(const std::string& orderId, std::int64_t amountPaise,
                             const std::string& token) const;
    static GatewayReport ReadReport(const ApiRequest& form);

    ServiceContext ctx;
};

}  // namespace KorvaneServer
