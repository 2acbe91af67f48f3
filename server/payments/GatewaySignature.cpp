/*
 * Signs a payment report with the shared secret and verifies one by signing it again, so both
 * sides depend on the same field order.
 */
#include "server/payments/GatewaySignature.h"

#include "server/core/Crypto.h"

namespace KorvaneServer::GatewaySignature {

std::string Sign(const std::string& secret, const GatewayReport& report) {
    return Crypto::HmacSha256Base64(secret, report.SignedText());
}

bool Verify(const std::string& secret, const GatewayReport& report, const std::string& signature) {
    return Crypto::ConstantTimeEquals(Sign(secret, report), signature);
}

}  // namespace KorvaneServer::GatewaySignature
