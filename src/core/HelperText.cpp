// The text operations of Helper: whitespace removal, UTF-16 code units, and the validation
// patterns (RE2: linear time on any input, unlike a backtracking matcher).
#include "core/Helper.h"

#include "core/GameConstants.h"
#include "platform/engine/Assert.h"

#include <re2/re2.h>

namespace Korvane {
namespace {

// Stands in for each byte that is not part of valid UTF-8.
constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

struct Decoded {
    char32_t codePoint;
    size_t length;  ///< bytes consumed, at least 1
    bool valid;
};

// Continuation bytes have the bit form 10xxxxxx.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// One code point of strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
// Anything else is one invalid byte, so the bytes after it are looked at again.
Decoded DecodeAt(std::string_view text, size_t at) {
    // `at` must be below text.size(); both callers check this in their loop condition.
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    size_t length = 0;
    char32_t codePoint = 0;
    // Range allowed for the second byte, narrowed below for four lead bytes. E0 and F0 raise the
    // low end to shut out overlong forms, ED lowers the high end to shut out surrogates, and F4
    // lowers it to stop at U+10FFFF.
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return {REPLACEMENT_CHARACTER, 1, false};
    }
    // Checked before any further byte is read, so a sequence cut off by the end of the text is not
    // read past it.
    if (text.size() - at < length) return {REPLACEMENT_CHARACTER, 1, false};
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < secondLow || second > secondHigh) return {REPLACEMENT_CHARACTER, 1, false};
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte)) return {REPLACEMENT_CHARACTER, 1, false};
        // Each continuation byte adds six bits: E2 82 AC starts as 0x02, becomes 0x82 and ends as
        // 0x20AC, the euro sign.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    return {codePoint, length, true};
}

// The Unicode White_Space property (25 code points).
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// With `whole` the pattern must cover the entire text; without it a match anywhere is enough.
bool Matches(std::string_view text, const RE2& pattern, bool whole) {
    KV_ASSERT(pattern.ok(), "validation patterns must compile");
    return whole ? RE2::FullMatch(text, pattern) : RE2::PartialMatch(text, pattern);
}

}  // namespace

std::string Helper::RemoveWhitespace(std::string_view input) {
    std::string output;
    output.reserve(input.size());
    for (size_t at = 0; at < input.size();) {
        const Decoded d = DecodeAt(input, at);
        // Invalid bytes are copied unchanged, so only real white space is lost and the output
        // never outgrows the reserved size.
        if (!d.valid || !IsWhiteSpace(d.codePoint)) output.append(input.substr(at, d.length));
        at += d.length;
    }
    return output;
}

// `index` counts UTF-16 units, not bytes or characters. An invalid byte counts as one unit,
// U+FFFD, and an index past the end gives nullopt.
std::optional<std::uint16_t> Helper::LetterToASCII(std::string_view text, size_t index) {
    size_t unit = 0;  // UTF-16 code units before `at`
    for (size_t at = 0; at < text.size();) {
        const Decoded d = DecodeAt(text, at);
        at += d.length;
        if (d.codePoint < 0x10000) {
            if (unit == index) return static_cast<std::uint16_t>(d.codePoint);
            ++unit;
            continue;
        }
        // Code points from 0x10000 up take two units, a surrogate pair. For U+1F600 v is 0xF600,
        // which gives 0xD83D for the first unit and 0xDE00 for the second.
        const char32_t v = d.codePoint - 0x10000;
        if (unit == index) return static_cast<std::uint16_t>(0xD800 + (v >> 10));
        if (unit + 1 == index) return static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF));
        unit += 2;
    }
    return std::nullopt;
}

bool Helper::IsEmail(std::optional<std::string_view> text) {
    return GameConstants::IsEmail(text);
}

bool Helper::IsEmail(const char* text) {
    return GameConstants::IsEmail(text);
}

bool Helper::ValidateEmail(std::string_view text) {
    static const RE2 pattern(R"(^[a-z0-9._%+-]+@[a-z0-9-]+(\.[a-z0-9-]+)*\.[a-z]{2,}$)");
    return Matches(text, pattern, true);
}

bool Helper::ValidateUsername(std::string_view text) {
    // ASCII letters and digits, space and # ! @ _ are accepted; an empty text fails.
    static const RE2 pattern("^[a-zA-Z0-9 #!@_]+$");
    return Matches(text, pattern, true);
}

bool Helper::ValidatePassword(std::string_view text) {
    static const RE2 pattern("^[a-zA-Z0-9]+$");
    return Matches(text, pattern, true);
}

bool Helper::ValidateAge(std::string_view text) {
    static const RE2 pattern("[0-9]");
    return Matches(text, pattern, false);
}

}  // namespace Korvane
