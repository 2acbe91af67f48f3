/*
 * Computes SHA-256 through OpenSSL's EVP interface, either over bytes in memory or over a file
 * read in blocks. Both ways take a fresh context from NewDigest, feed it and pass it to Finish,
 * which ends the digest and writes it as hex.
 */
#include "platform/assets/PackHash.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>
#include <vector>

namespace platform {
namespace {

struct DigestDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Digest = std::unique_ptr<EVP_MD_CTX, DigestDeleter>;

Digest NewDigest() {
    Digest digest(EVP_MD_CTX_new());
    if (digest && EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1) digest.reset();
    return digest;
}

// Finalising uses up the context, so call this once per digest. The 32 bytes of SHA-256 become 64
// digits, and the padding keeps leading zeros: 10 becomes "0a".
std::string Finish(EVP_MD_CTX* digest) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> bytes{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(digest, bytes.data(), &length);
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i)
        hex += fmt::format("{:02x}", bytes[i]);
    return hex;
}

}  // namespace

std::string PackHash::OfBytes(std::string_view bytes) {
    Digest digest = NewDigest();
    if (!digest) return {};
    EVP_DigestUpdate(digest.get(), bytes.data(), bytes.size());
    return Finish(digest.get());
}

Outcome<std::string> PackHash::OfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Outcome<std::string>::Failure(fmt::format("cannot read {}", file.string()));
    Digest digest = NewDigest();
    if (!digest) return Outcome<std::string>::Failure("no SHA-256 in this OpenSSL");
    std::vector<char> buffer(1 << 20);
    // The last block is usually short and sets the fail bit, yet gcount still reports its bytes:
    // 2.5 MiB is read as 1, 1 and 0.5 MiB.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (in.gcount() > 0)
            EVP_DigestUpdate(digest.get(), buffer.data(), static_cast<size_t>(in.gcount()));
    }
    // The loop also ends on a read error, and bad() tells that from the normal end of the file.
    if (in.bad())
        return Outcome<std::string>::Failure(fmt::format("cannot read {}", file.string()));
    return Outcome<std::string>::Success(Finish(digest.get()));
}

}  // namespace platform
