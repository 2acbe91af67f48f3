/*
 * Tests a certificate check that accepts a server only when its public key is among a list of
 * pinned hex strings. Keys and self-signed certificates are made in memory with OpenSSL, so the
 * expected pin is computed from the same key the certificate carries. The cases feed the check a
 * good certificate, damaged data and different pin lists, and cover pins passed in as well as pins
 * read from the build settings.
 */
#include "api/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"
#include "platform/engine/BuildSettings.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Korvane::AcceptAllCertificatesSignedWithASpecificKeyPublicKey;
using Bytes = std::vector<std::uint8_t>;

// Lets a unique_ptr release the key through OpenSSL's own function, since plain delete does not
// work on an EVP_PKEY.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

// Every call generates a new random key, which is why the fixture's two keys differ.
Key NewKey() {
    return Key(EVP_EC_gen("P-256"));
}

/// The key's public point as the certificate carries it, in upper-case hex.
std::string PointHex(EVP_PKEY* key) {
    unsigned char* point = nullptr;
    // OpenSSL allocates the buffer and the caller frees it. On failure the length is 0, so the
    // loop is skipped and the result is empty.
    const size_t length = EVP_PKEY_get1_encoded_public_key(key, &point);
    std::string hex;
    for (size_t i = 0; i < length; ++i) {
        // Two hex digits and the terminating zero.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", point[i]);
        hex += pair;
    }
    OPENSSL_free(point);
    return hex;
}

/// A self-signed certificate for `key`, as DER.
Bytes CertificateFor(EVP_PKEY* key) {
    X509* certificate = X509_new();
    // The field counts from zero, so 2 means X.509 version 3.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 7);
    X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Subject and issuer are the same name, as self-signing requires. The name still belongs to
    // the certificate and is not freed separately.
    X509_set_issuer_name(certificate, name);
    X509_set_pubkey(certificate, key);
    // Signing comes last because the signature covers all the fields set above.
    X509_sign(certificate, key, EVP_sha256());
    // A null pointer makes i2d_X509 allocate the buffer. A negative length on failure is raised to
    // 0 below, giving an empty vector.
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate, &der);
    Bytes bytes(der, der + std::max(length, 0));
    OPENSSL_free(der);
    X509_free(certificate);
    return bytes;
}

/// Lower case with colons every byte and a space: how a pin might be pasted into a setting.
std::string Decorated(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        // Position 8 is the fifth byte, so the text runs like "04:1a:2b:3c: 4d:5e". The input
        // needs an even number of digits, because two are read per round.
        if (i) out += i == 8 ? ": " : ":";
        out += static_cast<char>(std::tolower(hex[i]));
        out += static_cast<char>(std::tolower(hex[i + 1]));
    }
    return out;
}

class PinnedKeyCheck : public ::testing::Test {
protected:
    // Build settings outlive a single test, so pins set in one would otherwise reach the next.
    void TearDown() override { platform::BuildSettings::Reset(); }

    Key serverKey = NewKey();
    Key otherKey = NewKey();
    // Must stay declared after serverKey, because members are initialised in declaration order and
    // this one uses that key.
    Bytes serverCertificate = CertificateFor(serverKey.get());
};

TEST_F(PinnedKeyCheck, ReadsThePublicKeyBitsOfTheCertificate) {
    EXPECT_EQ(AcceptAllCertificatesSignedWithASpecificKeyPublicKey::PublicKeyHex(serverCertificate),
              PointHex(serverKey.get()));
}

TEST_F(PinnedKeyCheck, DataThatIsNotOneCertificateIsRefused) {
    // The pin matches the intact certificate, so the truncated and extended copies are refused for
    // their form and not for a foreign key.
    AcceptAllCertificatesSignedWithASpecificKeyPublicKey check({PointHex(serverKey.get())});
    Bytes truncated(serverCertificate.begin(), serverCertificate.end() - 10);
    Bytes trailing = serverCertificate;
    // The certificate is complete here, so a reader that ignores leftover bytes would accept it.
    trailing.push_back(0);
    const std::vector<Bytes> garbage{{},        {0x30},   {0x30, 0x82, 0xFF, 0xFF, 0x01},
                                     truncated, trailing, Bytes(300, 0xAB)};
    for (const Bytes& data : garbage)
        EXPECT_FALSE(check.ValidateCertificate(data)) << data.size() << " bytes";
}

// A match at any position in the list is enough, while an empty list or an empty pin accepts
// nothing.
TEST_F(PinnedKeyCheck, AcceptsOnlyAPinnedKey) {
    struct Case {
        const char* what;
        std::vector<std::string> pins;
        bool accepted;
    } cases[] = {
        {"the server's key", {PointHex(serverKey.get())}, true},
        {"written in lower case with colons and spaces",
         {Decorated(PointHex(serverKey.get()))},
         true},
        {"the server's key as the backup pin",
         {PointHex(otherKey.get()), PointHex(serverKey.get())},
         true},
        {"another key only", {PointHex(otherKey.get())}, false},
        {"no pins", {}, false},
        {"an empty pin", {""}, false},
    };
    for (const Case& c : cases) {
        AcceptAllCertificatesSignedWithASpecificKeyPublicKey check(c.pins);
        EXPECT_EQ(check.ValidateCertificate(serverCertificate), c.accepted) << c.what;
    }
}

TEST_F(PinnedKeyCheck, TakesThePinsFromTheBuildSettingsWhenCreated) {
    platform::BuildSettings::Set("pinnedPublicKeys",
                                 {PointHex(otherKey.get()), PointHex(serverKey.get())});
    AcceptAllCertificatesSignedWithASpecificKeyPublicKey check;
    // Emptying the setting after construction shows that the first object keeps the pins it read
    // when created, while the new one below finds none and refuses.
    platform::BuildSettings::Set("pinnedPublicKeys", nlohmann::json::array());
    EXPECT_TRUE(check.ValidateCertificate(serverCertificate));
    EXPECT_FALSE(AcceptAllCertificatesSignedWithASpecificKeyPublicKey().ValidateCertificate(
        serverCertificate));
}

}  // namespace
