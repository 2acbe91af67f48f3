#pragma once
// What an input field accepts. Standard: any character but control characters. Integer:
// digits, a minus sign first. Decimal: as Integer, and one point. Alphanumeric: ASCII letters
// and digits. Name: letters, single spaces and one apostrophe between words, each word
// capitalised. Email: ASCII letters, digits, one @, the address punctuation, no two dots in a
// row. Password: as Standard, shown masked. Pin: digits only, shown masked. Phone: digits, a
// plus sign first.
#include <array>
#include <string_view>

namespace platform {

enum class InputContentType {
    Standard,
    Integer,
    Decimal,
    Alphanumeric,
    Name,
    Email,
    Password,
    Pin,
    Phone
};

constexpr std::array<std::string_view, 9> INPUT_CONTENT_TYPE_NAMES{
    "Standard", "Integer", "Decimal", "Alphanumeric", "Name", "Email", "Password", "Pin", "Phone"};
constexpr const auto& PrefabEnumNames(InputContentType) {
    return INPUT_CONTENT_TYPE_NAMES;
}

}  // namespace platform
