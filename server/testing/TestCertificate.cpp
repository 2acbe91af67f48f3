/*
 * Builds a P-256 key and a certificate signed with that same key in memory, then writes both as
 * PEM files. Check turns a failed step into an exception, and the unique_ptr owners free the key
 * and certificate on that path too.
 */
#include "server/testing/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace KorvaneServer::Testing {
namespace {

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

void WriteFile(const std::string& path, const std::function<int(FILE*)>& write) {
    FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr, "cannot open output file");
    const int ok = write(file);
    // Closing comes before the second Check, so a failed write does not leak the handle. The PEM
    // writers return 1 on success.
    std::fclose(file);
    Check(ok == 1, "cannot write PEM");
}

}  // namespace

TestCertificate TestCertificate::Create(const std::string& dir) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    Check(key != nullptr, "key generation");
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    Check(cert != nullptr, "certificate allocation");
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starting an hour in the past tolerates a peer whose clock runs slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer equal to subject is what makes the certificate self-signed.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    // TLS clients match an IP address against this extension, so the common name alone would not
    // do.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    Check(san != nullptr, "subject alternative name");
    X509_add_ext(cert.get(), san, -1);
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(san);
    // The signature covers the fields set above; changing one after this point would invalidate
    // it.
    Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signing");

    TestCertificate out{dir + "/server.crt", dir + "/server.key"};
    WriteFile(out.certPath, [&](FILE* f) { return PEM_write_X509(f, cert.get()); });
    WriteFile(out.keyPath, [&](FILE* f) {
        return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    ::chmod(out.keyPath.c_str(), 0600);
    return out;
}

}  // namespace KorvaneServer::Testing
