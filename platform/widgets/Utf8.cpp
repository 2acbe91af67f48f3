/*
 * Converts between UTF-8 bytes and code points, one at a time. Decode and Length both step through
 * Next, so Length equals the size of what Decode returns; Encode repeats Append. Malformed input
 * is not an error: both directions put U+FFFD in its place.
 */
#include "platform/widgets/Utf8.h"

namespace platform::utf8 {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

/// The code point at `i`, advancing `i` past it.
char32_t Next(std::string_view text, size_t& i) {
    // The lead byte's top bits give the number of continuation bytes and its low bits start the
    // value: E2 82 AC gives 2, then 0x82, then 0x20AC.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return REPLACEMENT;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so it is read next as a lead: E2 41
        // gives U+FFFD, then A.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return REPLACEMENT;
        cp = cp << 6 | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    // Rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    static constexpr char32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
    if (cp < SMALLEST[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return REPLACEMENT;
    return cp;
}

}  // namespace

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // Each step takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
        out.push_back(Next(text, i));
    return out;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text)
        Append(out, cp);
    return out;
}

size_t Length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        Next(text, i);
        ++count;
    }
    return count;
}

}  // namespace platform::utf8
