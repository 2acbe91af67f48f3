#pragma once

#include <string>

namespace KorvaneServer {

// The completion report of a payment as the gateway signs it: HMAC-SHA256 over the fields
// concatenated in this order, Base64-encoded.
struct GatewayReport {
    std::string orderId, orderAmount, referenceId, txStatus, paymentMode, txMsg, txTime;

    std::string SignedText() const {
        return orderId + orderAmount + referenceId + txStatus + paymentMode + txMsg + txTime;
    }
};

}  // namespace KorvaneServer
