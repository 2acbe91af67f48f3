/*
 * Returns a copy of a text with the values of three fixed keys emptied, while the keys themselves
 * stay readable. RedactSecrets runs two passes per key over the same string, one for form pairs
 * and one for JSON members. Both passes edit in place and go on searching just behind what they
 * blanked.
 */
#include "server/core/Redaction.h"

#include <array>

namespace KorvaneServer {
namespace {

constexpr std::array<std::string_view, 3> SECRET_KEYS{"auth_key", "otp", "signature"};

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// key=value: blank up to the next '&' or white space.
void BlankFormValues(std::string& text, std::string_view key) {
    std::size_t pos = 0;
    while ((pos = text.find(key, pos)) != std::string::npos) {
        const std::size_t end = pos + key.size();
        // The key must begin a word: "otp=1" matches, while the same letters inside "my_otp=1" do
        // not.
        const bool startsWord = pos == 0 || !IsWordChar(text[pos - 1]);
        if (!startsWord || end >= text.size() || text[end] != '=') {
            pos = end;
            continue;
        }
        std::size_t valueEnd = end + 1;
        while (valueEnd < text.size() && text[valueEnd] != '&' && text[valueEnd] != ' ' &&
               text[valueEnd] != '\n') {
            ++valueEnd;
        }
        // Only the value goes: in "otp=1234&x=1" end is 3 and valueEnd 8, so four characters from
        // index 4 are erased, leaving "otp=&x=1".
        text.erase(end + 1, valueEnd - end - 1);
        pos = end + 1;
    }
}

// "key" : "value": blank the string value, escapes included.
void BlankJsonValues(std::string& text, std::string_view key) {
    std::string quoted = "\"";
    quoted += key;
    quoted += '"';
    std::size_t pos = 0;
    while ((pos = text.find(quoted, pos)) != std::string::npos) {
        std::size_t i = pos + quoted.size();
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i >= text.size() || text[i] != ':') {
            pos = i;
            continue;
        }
        ++i;
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i >= text.size() || text[i] != '"') {
            pos = i;
            continue;
        }
        const std::size_t valueStart = i + 1;
        std::size_t valueEnd = valueStart;
        while (valueEnd < text.size() && text[valueEnd] != '"') {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // value. A backslash at the very end overshoots the text by one, hence the clamp
            // below.
            valueEnd += text[valueEnd] == '\\' ? 2 : 1;
        }
        valueEnd = valueEnd > text.size() ? text.size() : valueEnd;
        text.erase(valueStart, valueEnd - valueStart);
        pos = valueStart;
    }
}

}  // namespace

std::string RedactSecrets(std::string_view input) {
    std::string text(input);
    for (std::string_view key : SECRET_KEYS) {
        BlankFormValues(text, key);
        BlankJsonValues(text, key);
    }
    return text;
}

}  // namespace KorvaneServer
