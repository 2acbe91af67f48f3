#pragma once
// The pin the client compares, taken from a certificate file: for tests that start the real
// server with a certificate of their own.
#include <string>

namespace Korvane::Tests {

/// The pin of the certificate in a PEM file; empty when the file is unreadable.
std::string PinOfCertificateFile(const std::string& certPath);

}  // namespace Korvane::Tests
