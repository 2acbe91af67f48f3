/*
 * Turns reply text into records while tolerating loosely typed values. ParseAndFill parses the
 * text, repairs broken UTF-8 if that fails, and hands the root object to a filler. The filler can
 * use the lookup helpers and the ReadValue overloads, which convert between numbers, bools and
 * text. A value that cannot be converted gives Kept and leaves the target untouched, so its
 * earlier content stands.
 */
#include "api/records/JsonRecord.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Korvane {
namespace {

std::string_view TrimAsciiSpace(std::string_view text) {
    constexpr std::string_view SPACE = " \t\r\n";
    const size_t first = text.find_first_not_of(SPACE);
    // Blank text becomes an empty view, which the number readers then reject.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

template <typename T>
std::optional<T> FromChars(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "12" is read, while "12abc" and empty text give nothing.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> DecimalFromText(std::string_view text) {
    const auto value = FromChars<double>(TrimAsciiSpace(text));
    // from_chars also accepts "inf" and "nan", which must not reach a record.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

}  // namespace Korvane

namespace Korvane::JsonRecordDetail {
namespace {

using Type = Json::value_t;

/// A whole integer text, kept exact (an id above 2^53 must not pass through a double).
std::optional<int64_t> IntegerFromText(std::string_view text) {
    return FromChars<int64_t>(TrimAsciiSpace(text));
}

template <typename Int>
FieldRead AssignInteger(Int& out, int64_t value) {
    // Checked before the cast so nothing wraps: 3000000000 does not fit an int32_t and leaves the
    // target as it was.
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max())
        return FieldRead::Kept;
    out = static_cast<Int>(value);
    return FieldRead::Set;
}

/// Cuts the fraction off, as a cast would, when the result fits.
template <typename Int>
FieldRead AssignInteger(Int& out, double value) {
    // Both bounds are powers of two, so they convert to double exactly.
    constexpr double LOW = static_cast<double>(std::numeric_limits<Int>::min());
    // The open bounds allow a fraction that truncation removes: for int32_t, 2147483647.9 becomes
    // 2147483647, while 2147483648.0 is refused.
    if (!std::isfinite(value) || value <= LOW - 1 || value >= -LOW) return FieldRead::Kept;
    out = static_cast<Int>(value);
    return FieldRead::Set;
}

template <typename Int>
FieldRead ReadInteger(const Json& value, Int& out) {
    switch (value.type()) {
        case Type::number_integer:
            return AssignInteger(out, value.get<int64_t>());
        case Type::number_unsigned: {
            const auto number = value.get<uint64_t>();
            // Above the int64_t maximum the cast below would turn the number negative.
            if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return FieldRead::Kept;
            return AssignInteger(out, static_cast<int64_t>(number));
        }
        case Type::number_float:
            return AssignInteger(out, value.get<double>());
        case Type::boolean:
            out = value.get<bool>() ? 1 : 0;
            return FieldRead::Set;
        case Type::string: {
            const auto& text = value.get_ref<const std::string&>();
            // Whole text goes first to stay exact; text with a fraction or exponent falls through,
            // so "12.7" gives 12 and "1e3" gives 1000.
            if (const auto integer = IntegerFromText(text)) return AssignInteger(out, *integer);
            if (const auto decimal = DecimalFromText(text)) return AssignInteger(out, *decimal);
            return FieldRead::Kept;
        }
        default:
            return FieldRead::Kept;
    }
}

template <typename Real>
FieldRead AssignReal(Real& out, double value) {
    // A double such as 1e300 is finite but beyond a float's range, so it is refused before the
    // cast.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<Real>::max())
        return FieldRead::Kept;
    out = static_cast<Real>(value);
    return FieldRead::Set;
}

template <typename Real>
FieldRead ReadReal(const Json& value, Real& out) {
    switch (value.type()) {
        case Type::number_integer:
            out = static_cast<Real>(value.get<int64_t>());
            return FieldRead::Set;
        case Type::number_unsigned:
            out = static_cast<Real>(value.get<uint64_t>());
            return FieldRead::Set;
        case Type::number_float:
            return AssignReal(out, value.get<double>());
        case Type::boolean:
            out = value.get<bool>() ? 1 : 0;
            return FieldRead::Set;
        case Type::string: {
            const auto decimal = DecimalFromText(value.get_ref<const std::string&>());
            return decimal ? AssignReal(out, *decimal) : FieldRead::Kept;
        }
        default:
            return FieldRead::Kept;
    }
}

/// Length of the well-formed UTF-8 sequence at `at`, or 0 when the byte there starts none.
size_t Utf8SequenceLength(std::string_view text, size_t at) {
    // Past the end this yields 0, which lies outside every continuation range, so a sequence cut
    // off at the end fails without separate length checks.
    const auto byte = [&](size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const auto inRange = [&](size_t i, unsigned low, unsigned high) {
        return byte(i) >= low && byte(i) <= high;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms, so they fall through to 0, as do stray
    // continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) return inRange(1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
        return inRange(1, low, high) && inRange(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
        return inRange(1, low, high) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

/// The text with every byte that starts no well-formed sequence replaced by U+FFFD; nothing
/// when the text was well-formed already.
std::optional<std::string> RepairUtf8(std::string_view text) {
    std::string repaired;
    bool changed = false;
    // Copying starts at the first bad byte, so well-formed text costs no allocation. For the bytes
    // 61 FF 62, the prefix 61 is copied, FF becomes U+FFFD and 62 is appended.
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8SequenceLength(text, at);
        if (length == 0 && !changed) {
            repaired.reserve(text.size() + 16);
            repaired.assign(text.substr(0, at));
            changed = true;
        }
        if (length == 0) {
            repaired += "\xEF\xBF\xBD";
            // Moves one byte only, so a valid character right after a broken lead byte is still
            // found.
            ++at;
            continue;
        }
        if (changed) repaired.append(text.substr(at, length));
        at += length;
    }
    if (!changed) return std::nullopt;
    return repaired;
}

// With exceptions off, bad JSON comes back as a discarded value that the caller must test for.
Json Parse(std::string_view text) {
    return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

}  // namespace

// The pointer refers into the object and is valid only while that object lives unchanged; a key
// holding null is found, unlike an absent one.
const Json* FindKey(const Json& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

bool IsObject(const Json& value) {
    return value.is_object();
}

bool IsNull(const Json& value) {
    return value.is_null();
}

bool IsArray(const Json& value) {
    return value.is_array();
}

// Meaningful for arrays only: an object gives its number of keys and a plain number gives 1, so
// check IsArray first.
size_t ArraySize(const Json& value) {
    return value.size();
}

// The index is not checked here; it must be below ArraySize.
const Json& ArrayElement(const Json& array, size_t index) {
    return array[index];
}

// The view points into the JSON value, so copy the text if it must outlive the document.
std::optional<std::string_view> StringOf(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return std::string_view(value.get_ref<const std::string&>());
}

FieldRead ReadValue(const Json& value, int32_t& out) {
    return ReadInteger(value, out);
}

FieldRead ReadValue(const Json& value, int64_t& out) {
    return ReadInteger(value, out);
}

FieldRead ReadValue(const Json& value, float& out) {
    return ReadReal(value, out);
}

FieldRead ReadValue(const Json& value, double& out) {
    return ReadReal(value, out);
}

FieldRead ReadValue(const Json& value, bool& out) {
    switch (value.type()) {
        case Type::boolean:
            out = value.get<bool>();
            return FieldRead::Set;
        case Type::number_integer:
        case Type::number_unsigned:
        case Type::number_float:
            // Any non-zero number is true, including 0.5 and negatives.
            out = value.get<double>() != 0;
            return FieldRead::Set;
        case Type::string: {
            const std::string_view text = TrimAsciiSpace(value.get_ref<const std::string&>());
            // Only these lower-case words count; other text must be a number, so "0" is false, "1"
            // is true and "yes" leaves the target alone.
            if (text == "true" || text == "false") {
                out = text == "true";
                return FieldRead::Set;
            }
            const auto number = DecimalFromText(text);
            if (!number) return FieldRead::Kept;
            out = *number != 0;
            return FieldRead::Set;
        }
        default:
            return FieldRead::Kept;
    }
}

FieldRead ReadValue(const Json& value, std::string& out) {
    switch (value.type()) {
        case Type::string:
            out = value.get_ref<const std::string&>();
            return FieldRead::Set;
        case Type::number_integer:
        case Type::number_unsigned:
        case Type::number_float:
        case Type::boolean:
            // Numbers and bools hold no text, so writing them cannot meet invalid UTF-8.
            out = value.dump();
            return FieldRead::Set;
        // Null, arrays and objects have no plain text form here, so the previous string stays.
        default:
            return FieldRead::Kept;
    }
}

bool ParseAndFill(std::string_view text, Filler fill, void* record) {
    try {
        Json document = Parse(text);
        if (document.is_discarded()) {
            const auto repaired = RepairUtf8(text);
            // Nothing to repair means the JSON itself is malformed, and a second parse would fail
            // the same way.
            if (!repaired) return false;
            document = Parse(*repaired);
        }
        // The root must be an object before the filler looks up keys. The document is destroyed on
        // return, so the record must not keep views into it.
        return document.is_object() && fill(document, record);
    } catch (...) {
        // Only running out of memory can get here; a reply too big to read is no record.
        return false;
    }
}

}  // namespace Korvane::JsonRecordDetail
