#pragma once
// A payment order opened on the payment gateway; every value is text as the server sends it.
#include "api/records/JsonRecord.h"

#include <string>

namespace Korvane {

struct CreateTokenData {
    std::string Token;
    std::string OrderId;
    std::string Amount;
    std::string Webhook;
    std::string PaymentMethods;
    std::string PaymentMode;
    std::string AppId;
    std::string Currency;
    std::string IsUpiIntent;
    std::string IsAmazonPay;
    std::string IsGpay;
    std::string IsPhonePe;

    bool operator==(const CreateTokenData&) const = default;
};
KV_JSON_RECORD(CreateTokenData, (Token, "transaction_token"), (OrderId, "transaction_order_id"),
               (Amount, "transaction_amount"), (Webhook, "webhook_url"),
               (PaymentMethods, "payment_methods"), (PaymentMode, "payment_mode"),
               (AppId, "app_id"), (Currency, "currency"), (IsUpiIntent, "isUpiIntent"),
               (IsAmazonPay, "isAmazonPay"), (IsGpay, "isGpay"), (IsPhonePe, "isPhonePe"));

}  // namespace Korvane
