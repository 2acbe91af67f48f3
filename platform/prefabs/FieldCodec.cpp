/*
 * Turns JSON values into float tuples, colours and range-checked integers for the field codecs,
 * which wrap the results in their own types. Each reader tests the JSON kind before reading, so a
 * wrong kind comes back as a Failure with a message and not as an exception from the JSON library.
 * The readers keep no state, so calls may come in any order.
 */
#include "platform/prefabs/FieldCodec.h"

#include <cctype>

namespace platform::detail {

Outcome<std::array<float, 4>> ReadFloats(const PrefabJson& value, size_t count,
                                         std::string_view shape) {
    using Result = Outcome<std::array<float, 4>>;
    if (!value.is_array() || value.size() != count)
        return Result::Failure(fmt::format(
            "expected {}, got {}", shape,
            value.is_array() ? fmt::format("{} values", value.size()) : JsonKindName(value)));
    // Slots past `count` stay 0: [1, 2] with a count of 2 gives {1, 2, 0, 0}. `count` must not
    // exceed 4, the size of this array.
    std::array<float, 4> out{};
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number())
            return Result::Failure(
                fmt::format("expected {}, got {} at {}", shape, JsonKindName(value[i]), i));
        out[i] = value[i].get<float>();
    }
    return Result::Success(out);
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast to unsigned char matters: tolower is undefined for negative char values, which
    // bytes of non-ASCII text can be.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

Outcome<Color> ReadColor(const PrefabJson& value) {
    constexpr std::string_view SHAPE = "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]";
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            return Outcome<Color>::Failure(fmt::format("expected {}, got \"{}\"", SHAPE, text));
        std::array<float, 4> channels{0, 0, 0, 1};
        // Each pass takes two digits after the '#'. "#FF8000" needs three passes, and its "80"
        // becomes 8 * 16 + 0 = 128, then 128 / 255 or about 0.502; alpha keeps its default of 1.
        for (size_t i = 0; 1 + 2 * i < text.size(); ++i) {
            const int high = HexDigit(text[1 + 2 * i]);
            const int low = HexDigit(text[2 + 2 * i]);
            if (high < 0 || low < 0)
                return Outcome<Color>::Failure(fmt::format("expected {}, got \"{}\"", SHAPE, text));
            channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return Outcome<Color>::Success({channels[0], channels[1], channels[2], channels[3]});
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4))
        return Outcome<Color>::Failure(fmt::format(
            "expected {}, got {}", SHAPE,
            value.is_array() ? fmt::format("{} values", value.size()) : JsonKindName(value)));
    std::array<float, 4> channels{0, 0, 0, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number())
            return Outcome<Color>::Failure(
                fmt::format("expected {}, got {} at {}", SHAPE, JsonKindName(value[i]), i));
        // Kept as double for the range test, so that 1.00000001 is refused before narrowing to
        // float would round it to 1.
        const double channel = value[i].get<double>();
        // Catches [255, 128, 0]: channels are fractions, not bytes.
        if (channel < 0 || channel > 1)
            return Outcome<Color>::Failure(
                fmt::format("colour channel {} is {}; channels run from 0 to 1", i, channel));
        channels[i] = static_cast<float>(channel);
    }
    return Outcome<Color>::Success({channels[0], channels[1], channels[2], channels[3]});
}

Outcome<int64_t> ReadInteger(const PrefabJson& value, int64_t low, uint64_t high) {
    if (!value.is_number_integer()) return WrongKind<int64_t>("an integer", value);
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        // A value above INT64_MAX wraps to a negative one here; the integer codec's cast back to a
        // uint64_t field restores it.
        if (number <= high) return Outcome<int64_t>::Success(static_cast<int64_t>(number));
        return Outcome<int64_t>::Failure(
            fmt::format("{} is out of range ({} to {})", number, low, high));
    }
    const auto number = value.get<int64_t>();
    // Negative numbers skip the unsigned comparison, where -1 would turn into 2^64 - 1 and fail
    // against an int's maximum.
    if (number >= low && (number < 0 || static_cast<uint64_t>(number) <= high))
        return Outcome<int64_t>::Success(number);
    return Outcome<int64_t>::Failure(
        fmt::format("{} is out of range ({} to {})", number, low, high));
}

}  // namespace platform::detail
