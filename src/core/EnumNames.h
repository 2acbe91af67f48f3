#pragma once
// The text names of an enumeration whose values run 0, 1, 2, ... without gaps, and the
// conversions every shared enumeration needs: the server receives the names ("TargetSet",
// "Car"), the multiplayer room the numbers. An enumeration takes part by specialising
// EnumNames with its names in value order.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Korvane {

template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNames<E>::VALUES.size() } -> std::convertible_to<size_t>;
};

/// The value's name; the empty text for a number outside the enumeration.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    const auto number = static_cast<std::int64_t>(value);
    const auto& names = EnumNames<E>::VALUES;
    if (number < 0 || number >= static_cast<std::int64_t>(names.size())) return {};
    return names[static_cast<size_t>(number)];
}

/// The value with exactly this name (case matters), or nothing.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    const auto& names = EnumNames<E>::VALUES;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

template <NamedEnum E>
constexpr std::underlying_type_t<E> EnumNumber(E value) {
    return static_cast<std::underlying_type_t<E>>(value);
}

/// The value with this number, or nothing when no value has it. Takes a wide number so that
/// an out-of-range one fails instead of wrapping into range.
template <NamedEnum E>
constexpr std::optional<E> EnumFromNumber(std::int64_t number) {
    if (number < 0 || number >= static_cast<std::int64_t>(EnumNames<E>::VALUES.size()))
        return std::nullopt;
    return static_cast<E>(number);
}

/// Lets template files give a game enumeration by name as well as by number.
template <NamedEnum E>
constexpr const auto& PrefabEnumNames(E) {
    return EnumNames<E>::VALUES;
}

}  // namespace Korvane
