#pragma once
// The server-certificate check of every request to the game server: the connection goes on
// only when the certificate's public key is one of the pinned keys of the build (the current
// key and any backups), so a forged or re-issued certificate with another key is refused.
#include "platform/http/HttpTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

class AcceptAllCertificatesSignedWithASpecificKeyPublicKey : public platform::CertificateHandler {
public:
    /// Pins from the build setting "pinnedPublicKeys", read once here.
    AcceptAllCertificatesSignedWithASpecificKeyPublicKey();
    explicit AcceptAllCertificatesSignedWithASpecificKeyPublicKey(
        const std::vector<std::string>& pinnedPublicKeys);

    /// Safe on any thread: reads only its argument and the pins fixed at construction.
    bool ValidateCertificate(std::span<const std::uint8_t> certificateData) override;

    /// Upper-case hex of the certificate's subjectPublicKey bits; empty when `der` is not
    /// exactly one DER certificate.
    static std::string PublicKeyHex(std::span<const std::uint8_t> der);
    /// A pin as compared: upper case, without ':' and white space.
    static std::string NormalizedPin(std::string_view pin);

private:
    const std::vector<std::string> pins;  ///< normalized, never empty texts
};

}  // namespace Korvane
