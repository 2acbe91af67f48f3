/*
 * Wraps OpenSSL's hashing, HMAC, random bytes and comparison for callers that work with strings.
 * Raw bytes leave as hex or Base64 text, and random values come from one helper that throws on
 * failure.
 */
#include "server/core/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>
#include <vector>

namespace KorvaneServer::Crypto {
namespace {

std::string Hex(const unsigned char* data, std::size_t size) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(DIGITS[data[i] >> 4]);
        out.push_back(DIGITS[data[i] & 0x0f]);
    }
    return out;
}

// Throwing keeps callers from building a key or code out of bytes that were not filled.
void FillRandom(unsigned char* data, std::size_t size) {
    if (RAND_bytes(data, static_cast<int>(size)) != 1) {
        throw std::runtime_error("random generator failed");
    }
}

}  // namespace

std::string Sha256Hex(std::string_view data) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    return Hex(digest, sizeof digest);
}

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    FillRandom(buffer.data(), buffer.size());
    return Hex(buffer.data(), buffer.size());
}

// The alphabet must have 1 to 256 characters. For ten digits the limit is 250: byte 123 gives
// index 3, while 250 to 255 are drawn again, since keeping them would favour the digits 0 to 5.
std::string RandomFromAlphabet(std::string_view alphabet, std::size_t length) {
    const std::size_t limit = 256 - (256 % alphabet.size());
    std::string out;
    while (out.size() < length) {
        unsigned char byte = 0;
        FillRandom(&byte, 1);
        if (byte < limit) out.push_back(alphabet[byte % alphabet.size()]);
    }
    return out;
}

std::string HmacSha256Base64(std::string_view key, std::string_view message) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macSize = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &macSize);
    // Base64 writes 4 characters per started group of 3 bytes: 32 bytes give 4 * 11 = 44.
    // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
    std::string out(4 * ((macSize + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), mac,
                                        static_cast<int>(macSize));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::string HmacSha256Hex(std::string_view key, std::string_view message) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macSize = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &macSize);
    return Hex(mac, macSize);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp needs equal sizes, so a difference in length does return early; only the
    // content is compared in constant time.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace KorvaneServer::Crypto
