#pragma once

#include "server/payments/GatewayReport.h"

#include <string>

namespace KorvaneServer {

namespace GatewaySignature {

std::string Sign(const std::string& secret, const GatewayReport& report);
/// Constant-time comparison with the expected signature.
bool Verify(const std::string& secret, const GatewayReport& report, const std::string& signature);

}  // namespace GatewaySignature
}  // namespace KorvaneServer
