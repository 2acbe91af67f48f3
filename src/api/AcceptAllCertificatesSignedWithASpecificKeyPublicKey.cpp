/*
 * Decides whether a server certificate is accepted by comparing its public key with a fixed list
 * of pins. The constructor brings the pins into one form, upper-case hex without separators, and
 * drops those that end up empty. For each check the DER certificate is parsed, its key bits are
 * written as hex in that same form, and the text is looked up in the list. A certificate that
 * cannot be read yields an empty text and is refused. Issuer, host name and expiry date are not
 * examined here.
 */
#include "api/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"

#include "platform/engine/BuildSettings.h"

#include <openssl/asn1.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <memory>

namespace Korvane {
namespace {

std::vector<std::string> NormalizedPins(const std::vector<std::string>& pins) {
    std::vector<std::string> out;
    for (const std::string& pin : pins) {
        std::string normalized =
            AcceptAllCertificatesSignedWithASpecificKeyPublicKey::NormalizedPin(pin);
        // A pin of nothing but colons and spaces normalizes to an empty text and is left out, so
        // it can never equal the empty result PublicKeyHex gives on failure.
        if (!normalized.empty()) out.push_back(std::move(normalized));
    }
    return out;
}

// Lets unique_ptr release the certificate on each return path of PublicKeyHex.
struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
};

}  // namespace

AcceptAllCertificatesSignedWithASpecificKeyPublicKey::
    AcceptAllCertificatesSignedWithASpecificKeyPublicKey()
    : AcceptAllCertificatesSignedWithASpecificKeyPublicKey(
          platform::BuildSettings::GetStringList("pinnedPublicKeys")) {}

AcceptAllCertificatesSignedWithASpecificKeyPublicKey::
    AcceptAllCertificatesSignedWithASpecificKeyPublicKey(
        const std::vector<std::string>& pinnedPublicKeys)
    : pins(NormalizedPins(pinnedPublicKeys)) {}

std::string AcceptAllCertificatesSignedWithASpecificKeyPublicKey::NormalizedPin(
    std::string_view pin) {
    std::string out;
    out.reserve(pin.size());
    for (char c : pin) {
        // The cast matters: isspace and toupper are undefined for negative char values. A pin
        // written "3f: a0" becomes "3FA0".
        if (c == ':' || std::isspace(static_cast<unsigned char>(c))) continue;
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string AcceptAllCertificatesSignedWithASpecificKeyPublicKey::PublicKeyHex(
    std::span<const std::uint8_t> der) {
    // d2i_X509 takes the length as a long, so a larger size would not survive the cast below.
    if (der.empty() || der.size() > static_cast<size_t>(LONG_MAX)) return {};
    const unsigned char* cursor = der.data();
    std::unique_ptr<X509, X509Free> certificate(
        d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
    // Trailing bytes mean this is not one certificate as sent in a handshake.
    if (!certificate || cursor != der.data() + der.size()) return {};
    // The bit string still belongs to the certificate, so it must not be freed and is valid only
    // while the certificate lives. It holds the key bits without the algorithm identifier, and
    // pins must be made from the same bytes.
    const ASN1_BIT_STRING* key = X509_get0_pubkey_bitstr(certificate.get());
    if (!key) return {};
    const unsigned char* bytes = ASN1_STRING_get0_data(key);
    const int length = ASN1_STRING_length(key);
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(static_cast<size_t>(length) * 2);
    for (int i = 0; i < length; ++i) {
        // High half first: the byte 0x3F gives '3' and then 'F'.
        hex.push_back(DIGITS[bytes[i] >> 4]);
        hex.push_back(DIGITS[bytes[i] & 0x0F]);
    }
    return hex;
}

bool AcceptAllCertificatesSignedWithASpecificKeyPublicKey::ValidateCertificate(
    std::span<const std::uint8_t> certificateData) {
    const std::string key = PublicKeyHex(certificateData);
    if (key.empty()) return false;
    // The whole key must match. With no pins configured, the search finds nothing and every
    // certificate is refused.
    return std::find(pins.begin(), pins.end(), key) != pins.end();
}

}  // namespace Korvane
