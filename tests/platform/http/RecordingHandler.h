#pragma once
// A certificate handler with a fixed verdict that keeps every certificate it was shown.
#include "platform/http/HttpTypes.h"

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace httptest {

class RecordingHandler : public platform::CertificateHandler {
public:
    explicit RecordingHandler(bool accept) : accept(accept) {}
    bool ValidateCertificate(std::span<const std::uint8_t> certificate) override {
        std::lock_guard lock(mutex);
        seen.emplace_back(certificate.begin(), certificate.end());
        return accept;
    }
    std::vector<std::vector<std::uint8_t>> Seen() {
        std::lock_guard lock(mutex);
        return seen;
    }

private:
    const bool accept;
    std::mutex mutex;
    std::vector<std::vector<std::uint8_t>> seen;
};

}  // namespace httptest
