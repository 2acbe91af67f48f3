#pragma once

#include <string>

namespace KorvaneServer::Testing {

// A throwaway self-signed certificate for 127.0.0.1 (EC P-256), made with the OpenSSL API.
struct TestCertificate {
    std::string certPath;
    std::string keyPath;

    /// Writes server.crt and server.key (0600) into `dir`; throws std::runtime_error on failure.
    static TestCertificate Create(const std::string& dir);
};

}  // namespace KorvaneServer::Testing
