/*
 * Turns a PEM certificate file into a pin by re-encoding the certificate as DER and handing the
 * bytes to the client's own PublicKeyHex, so tests and client derive it alike.
 */
#include "tests/src/api/CertificatePin.h"

#include "api/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <span>

namespace Korvane::Tests {

std::string PinOfCertificateFile(const std::string& certPath) {
    FILE* file = std::fopen(certPath.c_str(), "r");
    if (!file) return {};
    X509* certificate = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    if (!certificate) return {};
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself, hence the OPENSSL_free below.
    const int length = i2d_X509(certificate, &der);
    std::string pin;
    if (length > 0)
        pin = AcceptAllCertificatesSignedWithASpecificKeyPublicKey::PublicKeyHex(
            std::span<const std::uint8_t>(der, static_cast<size_t>(length)));
    OPENSSL_free(der);
    X509_free(certificate);
    return pin;
}

}  // namespace Korvane::Tests
