#pragma once
// UTF-8 to code points and back, for editing text one character at a time.
#include <string>
#include <string_view>

namespace platform::utf8 {

/// Invalid or truncated sequences become U+FFFD.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t codePoint);
size_t Length(std::string_view text);

}  // namespace platform::utf8
