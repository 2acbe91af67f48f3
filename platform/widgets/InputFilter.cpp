/*
 * Decides, one character at a time, what an input field accepts. Validate limits the position,
 * settles line breaks and control characters for every content type, and then passes the rest to
 * the rule of the type. The rules look at the text already there and at the place of insertion,
 * keep no state, and answer with the character to insert or 0.
 */
#include "platform/widgets/InputFilter.h"

#include <string_view>

namespace platform {
namespace {

constexpr std::u32string_view EMAIL_PUNCTUATION = U"!#$%&'*+-/=?^_`{|}~";

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsUpper(char32_t c) {
    return c >= U'A' && c <= U'Z';
}
bool IsLower(char32_t c) {
    return c >= U'a' && c <= U'z';
}
bool IsAsciiLetter(char32_t c) {
    return IsUpper(c) || IsLower(c);
}
/// Letters beyond ASCII cannot be told from other symbols without a character database;
/// names in other scripts matter more than a stray symbol, so they pass as letters.
bool IsNameLetter(char32_t c) {
    // From U+0080 up to U+00BF nothing passes; U+00C0 is where the accented Latin letters begin.
    return IsAsciiLetter(c) || c >= 0xC0;
}
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Digits pass anywhere except before a leading minus, so with "-5" and pos 0 even a digit is
// refused, while at pos 1 it passes.
char32_t ValidateNumber(std::u32string_view text, size_t pos, char32_t ch, bool decimal) {
    // Nothing goes before a leading minus sign.
    if (pos == 0 && !text.empty() && text[0] == U'-') return 0;
    if (IsDigit(ch)) return ch;
    if (ch == U'-' && pos == 0) return ch;
    // One decimal point per text, at whichever position: "1.5" refuses a second.
    if (ch == U'.' && decimal && text.find(U'.') == std::u32string_view::npos) return ch;
    return 0;
}

char32_t ValidateName(std::u32string_view text, size_t pos, char32_t ch) {
    // 0 stands for the edge of the text, so the tests below need no bounds checks of their own.
    const char32_t before = pos > 0 ? text[pos - 1] : 0;
    const char32_t after = pos < text.size() ? text[pos] : 0;
    if (IsNameLetter(ch)) {
        // A word starts with a capital; the rest is lower case (after an apostrophe: as typed).
        if (IsLower(ch) && (pos == 0 || before == U' ')) return ch - U'a' + U'A';
        if (IsUpper(ch) && pos > 0 && before != U' ' && before != U'\'') return ch - U'A' + U'a';
        return ch;
    }
    // Both sides count, because a character may be inserted in the middle: in "Ann Lee" a second
    // space is refused at pos 3 and at pos 4.
    const bool nextToSeparator =
        before == U' ' || before == U'\'' || after == U' ' || after == U'\'';
    if (ch == U'\'' && text.find(U'\'') == std::u32string_view::npos && !nextToSeparator) return ch;
    if (ch == U' ' && pos != 0 && !nextToSeparator) return ch;
    return 0;
}

char32_t ValidateEmail(std::u32string_view text, size_t pos, char32_t ch) {
    if (IsAsciiLetter(ch) || IsDigit(ch)) return ch;
    if (ch == U'@') return text.find(U'@') == std::u32string_view::npos ? ch : 0;
    if (EMAIL_PUNCTUATION.find(ch) != std::u32string_view::npos) return ch;
    if (ch == U'.') {
        // Two dots may not become neighbours, whichever side the new one lands on.
        const bool dotBefore = pos > 0 && text[pos - 1] == U'.';
        const bool dotAfter = pos < text.size() && text[pos] == U'.';
        return dotBefore || dotAfter ? 0 : ch;
    }
    return 0;
}

}  // namespace

char32_t InputFilter::Validate(InputContentType type, std::u32string_view text, size_t pos,
                               char32_t ch, bool multiLine) {
    // The rules index text[pos - 1] and text[pos], so a position past the end is treated as the
    // end.
    if (pos > text.size()) pos = text.size();
    // This must precede the control test, which would refuse the line break for Standard too.
    if (ch == U'\n') return multiLine && (type == InputContentType::Standard) ? ch : 0;
    if (IsControl(ch)) return 0;
    switch (type) {
        case InputContentType::Standard:
        case InputContentType::Password:
            return ch;
        case InputContentType::Integer:
            return ValidateNumber(text, pos, ch, false);
        case InputContentType::Decimal:
            return ValidateNumber(text, pos, ch, true);
        case InputContentType::Alphanumeric:
            return IsAsciiLetter(ch) || IsDigit(ch) ? ch : 0;
        case InputContentType::Name:
            return ValidateName(text, pos, ch);
        case InputContentType::Email:
            return ValidateEmail(text, pos, ch);
        case InputContentType::Pin:
            return IsDigit(ch) ? ch : 0;
        case InputContentType::Phone:
            // As with the minus sign, nothing may push a leading plus away from the start.
            if (pos == 0 && !text.empty() && text[0] == U'+') return 0;
            if (IsDigit(ch)) return ch;
            if (ch == U'+' && pos == 0 && (text.empty() || text[0] != U'+')) return ch;
            return 0;
    }
    return 0;
}

}  // namespace platform
