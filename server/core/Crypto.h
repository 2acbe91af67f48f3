#pragma once

#include <string>
#include <string_view>

namespace KorvaneServer {

// The few cryptographic primitives the server needs, all from OpenSSL.
namespace Crypto {

/// Lower-case hex of SHA-256.
std::string Sha256Hex(std::string_view data);
/// Lower-case hex of `bytes` random bytes from the OpenSSL generator.
std::string RandomHex(std::size_t bytes);
/// `length` characters drawn uniformly from `alphabet` (rejection sampling, no modulo bias).
std::string RandomFromAlphabet(std::string_view alphabet, std::size_t length);
/// Base64 of HMAC-SHA256(key, message).
std::string HmacSha256Base64(std::string_view key, std::string_view message);
/// Lower-case hex of HMAC-SHA256(key, message).
std::string HmacSha256Hex(std::string_view key, std::string_view message);
/// Compares without an early exit, so timing tells nothing about where texts differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace Crypto
}  // namespace KorvaneServer
