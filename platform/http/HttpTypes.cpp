/*
 * Turns a form's fields into one percent-encoded string, in insertion order.
 */
#include "platform/http/HttpTypes.h"

namespace platform {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void AppendEncoded(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (char ch : text) {
        // Without the cast, a byte such as 0xC3 could be negative and index outside HEX; here it
        // becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
        }
    }
}

}  // namespace

FormBody& FormBody::Add(std::string name, std::string value) {
    fields.emplace_back(std::move(name), std::move(value));
    return *this;
}

FormBody& FormBody::Add(std::string name, long long value) {
    return Add(std::move(name), std::to_string(value));
}

std::string FormBody::Encoded() const {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each field writes at least '=', so this test finds every field after the first: two
        // empty fields give "=&=", and no fields give an empty string.
        if (!out.empty()) out += '&';
        AppendEncoded(out, name);
        out += '=';
        AppendEncoded(out, value);
    }
    return out;
}

}  // namespace platform
