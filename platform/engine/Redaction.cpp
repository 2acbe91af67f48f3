/*
 * Masks registered secrets in a text, then empties the values of fields whose names mark them as
 * sensitive. The secret list is an immutable vector behind a shared_ptr: changes build a new
 * vector and swap it in under the mutex, so Redact holds the lock just long enough to copy the
 * pointer. A secret inside such a field is masked first and then blanked with the rest of the
 * value.
 */
#include "platform/engine/Redaction.h"

#include <re2/re2.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

constexpr size_t MIN_SECRET_LENGTH = 4;

struct SecretList {
    std::mutex mutex;
    std::shared_ptr<const std::vector<std::string>> values =
        std::make_shared<const std::vector<std::string>>();
};

SecretList& Secrets() {
    static SecretList list;
    return list;
}

// key=value (forms, query strings), "key":"value" and "key": number (JSON).
const RE2& FieldPattern() {
    // The first group keeps the key, separator and opening quote; the second takes the value up to
    // a quote, ampersand, space, comma or brace. So otp=1234&x=1 becomes otp=&x=1.
    static const RE2 pattern(
        R"re((?i)(\b[a-z_]*(?:auth_?key|otp|signature|password|secret)"?\s*[:=]\s*"?)([^"&\s,}]*))re");
    return pattern;
}

}  // namespace

void Redaction::AddSecret(std::string_view secret) {
    if (secret.size() < MIN_SECRET_LENGTH) return;
    auto& list = Secrets();
    std::lock_guard lock(list.mutex);
    // Stored once however often it is added, so a single RemoveSecret ends its masking.
    if (std::find(list.values->begin(), list.values->end(), secret) != list.values->end()) return;
    auto next = std::make_shared<std::vector<std::string>>(*list.values);
    next->emplace_back(secret);
    // Longest first, so a secret that contains another is masked whole.
    std::sort(next->begin(), next->end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    list.values = std::move(next);
}

void Redaction::RemoveSecret(std::string_view secret) {
    auto& list = Secrets();
    std::lock_guard lock(list.mutex);
    auto next = std::make_shared<std::vector<std::string>>(*list.values);
    next->erase(std::remove(next->begin(), next->end(), secret), next->end());
    list.values = std::move(next);
}

void Redaction::ClearSecrets() {
    auto& list = Secrets();
    std::lock_guard lock(list.mutex);
    list.values = std::make_shared<const std::vector<std::string>>();
}

std::string Redaction::Redact(std::string_view text) {
    std::shared_ptr<const std::vector<std::string>> secrets;
    {
        auto& list = Secrets();
        std::lock_guard lock(list.mutex);
        secrets = list.values;
    }
    std::string out(text);
    for (const std::string& secret : *secrets) {
        // Each search resumes after the inserted mask; otherwise a secret that is part of the mask
        // text would be found again forever.
        for (size_t at = out.find(secret); at != std::string::npos;
             at = out.find(secret, at + MASK.size())) {
            out.replace(at, secret.size(), MASK);
        }
    }
    // Field values are blanked out, not masked: logs show "auth_key=" as an empty field.
    RE2::GlobalReplace(&out, FieldPattern(), "\\1");
    return out;
}

}  // namespace platform
