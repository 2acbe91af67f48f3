#include "platform/engine/Redaction.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>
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

// What a secret-bearing field's name ends with (lower case): auth_key, otp, razorpay_signature,
// password, client_secret, join_ticket...
constexpr std::string_view SECRET_ENDINGS[] = {"auth_key", "authkey", "otp",   "signature",
                                               "password", "secret",  "ticket"};
/// Longer quoted texts are not field names; this also bounds the work per quote.
constexpr size_t MAX_NAME_LENGTH = 64;
/// Stands for a decoded character that cannot be part of a field name.
constexpr char NOT_A_NAME_CHAR = '\x01';

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

size_t SkipSpace(std::string_view text, size_t at) {
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    return at;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Decodes one JSON escape at text[at] == '\\' into `name`; the index after it, or npos.
size_t DecodeEscape(std::string_view text, size_t at, std::string& name) {
    if (at + 1 >= text.size()) return std::string_view::npos;
    const char kind = text[at + 1];
    if (kind != 'u') {
        name += kind == '"' || kind == '\\' || kind == '/' ? kind : NOT_A_NAME_CHAR;
        return at + 2;
    }
    if (at + 6 > text.size()) return std::string_view::npos;
    int code = 0;
    for (size_t i = at + 2; i < at + 6; ++i) {
        const int digit = HexValue(text[i]);
        if (digit < 0) return std::string_view::npos;
        code = code * 16 + digit;
    }
    name += code < 0x80 ? static_cast<char>(code) : NOT_A_NAME_CHAR;
    return at + 6;
}

/// Reads a JSON string starting at its opening quote, escapes decoded ("ot\\u0070" is "otp").
/// The index after the closing quote, or npos when this is no short one-line string.
size_t ReadQuotedName(std::string_view text, size_t at, std::string& name) {
    for (size_t i = at + 1; i < text.size() && name.size() <= MAX_NAME_LENGTH;) {
        const char c = text[i];
        if (c == '"') return i + 1;
        if (c == '\n') break;
        if (c == '\\') {
            i = DecodeEscape(text, i, name);
            if (i == std::string_view::npos) break;
        } else {
            name += c;
            ++i;
        }
    }
    return std::string_view::npos;
}

/// A bare name (forms, queries, prose, JSON quoted inside a JSON string) starting at `at`; the
/// index after it and its closing quote, if any, or npos when no name starts there.
size_t ReadBareName(std::string_view text, size_t at, std::string& name) {
    if (!IsNameChar(text[at]) || (at > 0 && IsNameChar(text[at - 1])))
        return std::string_view::npos;
    size_t end = at;
    while (end < text.size() && IsNameChar(text[end]))
        ++end;
    name.assign(text.substr(at, end - at));
    if (text.substr(end).starts_with("\\\"")) return end + 2;
    if (end < text.size() && text[end] == '"') return end + 1;
    return end;
}

struct Span {
    size_t begin = 0;
    size_t end = 0;
};

/// The value that starts at `at`: inside its quotes (plain or escaped ones) when quoted, else
/// up to the next separator. An unterminated quoted value runs to the end of the text.
Span ValueAt(std::string_view text, size_t at) {
    if (text.substr(at).starts_with("\\\"")) {
        const size_t end = text.find("\\\"", at + 2);
        return {at + 2, end == std::string_view::npos ? text.size() : end};
    }
    if (at < text.size() && text[at] == '"') {
        size_t end = at + 1;
        while (end < text.size() && text[end] != '"')
            end += text[end] == '\\' ? 2 : 1;
        return {at + 1, std::min(end, text.size())};
    }
    size_t end = at;
    while (end < text.size() && !IsSpace(text[end]) &&
           std::string_view("\"&,}\\").find(text[end]) == std::string_view::npos)
        ++end;
    return {at, end};
}

/// The value of a secret-bearing field whose name starts at `at` ("otp=1", "\"otp\": 1",
/// "OTP :\n 1"), or nothing.
std::optional<Span> SecretValueAt(std::string_view text, size_t at) {
    std::string name;
    size_t next = text[at] == '"' ? ReadQuotedName(text, at, name) : ReadBareName(text, at, name);
    if (next == std::string_view::npos || !Redaction::IsSecretName(name)) return std::nullopt;
    next = SkipSpace(text, next);
    if (next >= text.size() || (text[next] != ':' && text[next] != '=')) return std::nullopt;
    return ValueAt(text, SkipSpace(text, next + 1));
}

/// Field values are blanked out, not masked: logs show "auth_key=" as an empty field.
std::string BlankSecretValues(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;
    for (size_t at = 0; at < text.size();) {
        const std::optional<Span> value = SecretValueAt(text, at);
        if (!value) {
            ++at;
            continue;
        }
        out.append(text.substr(copied, value->begin - copied));
        copied = at = value->end;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace

bool Redaction::IsSecretName(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH) return false;
    std::string lower;
    for (const char c : name) {
        if (!IsNameChar(c)) return false;
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return std::any_of(std::begin(SECRET_ENDINGS), std::end(SECRET_ENDINGS),
                       [&](std::string_view ending) { return lower.ends_with(ending); });
}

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
        for (size_t at = out.find(secret); at != std::string::npos;
             at = out.find(secret, at + MASK.size())) {
            out.replace(at, secret.size(), MASK);
        }
    }
    return BlankSecretValues(out);
}

}  // namespace platform
