#pragma once
// Server replies are plain structs whose JSON keys are declared once, next to the struct, with
// KV_JSON_RECORD; ReadRecord<T> is the one lenient reader that fills them from a reply text.
//
// The reader's rules, in one place:
// - a text that is not a JSON object (not JSON, empty, "null", an array, a number) gives no
//   record; invalid UTF-8 is first replaced by U+FFFD, as a text decoder would;
// - unknown keys are ignored; a missing key, or null, leaves the member at its default (zero,
//   empty, absent std::optional);
// - numbers and numeric texts (" 10.5 ", "1e2") convert to the member's type: a fraction into
//   an integer is cut toward zero, true and false read as 1 and 0; a value that cannot convert
//   (a non-numeric text, a number that does not fit the type, an object where a number belongs)
//   leaves the default and the reply stays valid;
// - a string member takes a number as its text (404 -> "404", 1.5 -> "1.5"), a bool as
//   "true"/"false"; an object or array leaves it empty;
// - an array member skips elements that are not of the element's kind (null, a number among
//   records);
// - an enumeration member reads exactly one of its names (EnumNames); any other value (an
//   unknown or differently cased name, a number) makes the whole reply invalid: no record.
// Nothing throws out of ReadRecord; running out of memory also gives no record.
#include "core/EnumNames.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korvane {

/// One member of a record and the JSON key it is read from.
template <typename Record, typename Member>
struct JsonField {
    Member Record::*member;
    std::string_view key;
};
template <typename Record, typename Member>
JsonField(Member Record::*, const char*) -> JsonField<Record, Member>;

/// A record type: one whose field table KV_JSON_RECORD (or a hand-written KvJsonFields) gives.
template <typename T>
concept JsonRecordType = requires {
    KvJsonFields(static_cast<const T*>(nullptr));
};

namespace JsonRecordDetail {

using Json = nlohmann::json;

enum class FieldRead {
    Set,     ///< the member took the value
    Kept,    ///< the value did not fit; the member keeps its default
    Invalid  ///< the whole reply is unusable
};

const Json* FindKey(const Json& object, std::string_view key);
bool IsObject(const Json& value);
bool IsNull(const Json& value);
bool IsArray(const Json& value);
size_t ArraySize(const Json& value);
const Json& ArrayElement(const Json& array, size_t index);
/// The value when it is a JSON string.
std::optional<std::string_view> StringOf(const Json& value);

FieldRead ReadValue(const Json& value, int32_t& out);
FieldRead ReadValue(const Json& value, int64_t& out);
FieldRead ReadValue(const Json& value, float& out);
FieldRead ReadValue(const Json& value, double& out);
FieldRead ReadValue(const Json& value, bool& out);
FieldRead ReadValue(const Json& value, std::string& out);
template <NamedEnum E>
FieldRead ReadValue(const Json& value, E& out);
template <typename T>
FieldRead ReadValue(const Json& value, std::optional<T>& out);
template <typename T>
FieldRead ReadValue(const Json& value, std::vector<T>& out);
template <JsonRecordType T>
FieldRead ReadValue(const Json& value, T& out);

template <NamedEnum E>
FieldRead ReadValue(const Json& value, E& out) {
    if (IsNull(value)) return FieldRead::Kept;
    const auto text = StringOf(value);
    const auto parsed = text ? EnumFromName<E>(*text) : std::nullopt;
    if (!parsed) return FieldRead::Invalid;
    out = *parsed;
    return FieldRead::Set;
}

template <typename T>
FieldRead ReadValue(const Json& value, std::optional<T>& out) {
    if (IsNull(value)) return FieldRead::Kept;
    T read{};
    const FieldRead result = ReadValue(value, read);
    if (result == FieldRead::Set) out = std::move(read);
    return result;
}

template <typename T>
FieldRead ReadValue(const Json& value, std::vector<T>& out) {
    if (!IsArray(value)) return FieldRead::Kept;
    const size_t size = ArraySize(value);
    out.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        T element{};
        const FieldRead result = ReadValue(ArrayElement(value, i), element);
        if (result == FieldRead::Invalid) return result;
        if (result == FieldRead::Set) out.push_back(std::move(element));
    }
    return FieldRead::Set;
}

// The target may derive from the record that declares the member (the reply envelopes do).
template <typename Target, typename Record, typename Member>
bool ReadField(const Json& object, Target& record, const JsonField<Record, Member>& field) {
    const Json* value = FindKey(object, field.key);
    return !value || ReadValue(*value, record.*field.member) != FieldRead::Invalid;
}

template <JsonRecordType T>
FieldRead ReadValue(const Json& value, T& out) {
    if (!IsObject(value)) return FieldRead::Kept;
    const bool valid =
        std::apply([&](const auto&... field) { return (ReadField(value, out, field) && ...); },
                   KvJsonFields(static_cast<const T*>(nullptr)));
    return valid ? FieldRead::Set : FieldRead::Invalid;
}

using Filler = bool (*)(const Json& object, void* record);
/// Parses the text and, when it is an object, lets `fill` read it; false when there is no
/// record. Catches everything, so the caller needs no handler.
bool ParseAndFill(std::string_view text, Filler fill, void* record);

}  // namespace JsonRecordDetail

/// The record in a reply text, or nothing when the text is not a usable JSON object.
template <JsonRecordType T>
std::optional<T> ReadRecord(std::string_view text) {
    T record{};
    const bool filled = JsonRecordDetail::ParseAndFill(
        text,
        [](const JsonRecordDetail::Json& object, void* target) {
            return JsonRecordDetail::ReadValue(object, *static_cast<T*>(target)) ==
                   JsonRecordDetail::FieldRead::Set;
        },
        &record);
    if (!filled) return std::nullopt;
    return std::optional<T>(std::move(record));
}

/// A number written as decimal text with a dot (" 10.50 ", "1e2"), read as the reader reads
/// numeric texts; nothing for any other text, "inf" and "nan" included. For values the replies
/// carry as text that callers use as numbers (the matchmaking amounts).
std::optional<double> DecimalFromText(std::string_view text);

}  // namespace Korvane

// KV_JSON_RECORD(Type, (member, "key"), ...): the field table of a record, declared right after
// the struct in the struct's namespace (the reader finds it there by argument-dependent lookup).
#define KV_JSON_RECORD(Type, ...)                                     \
    [[maybe_unused]] constexpr auto KvJsonFields(const Type*) {       \
        return std::tuple{KV_JSON_FOR_EACH_FIELD(Type, __VA_ARGS__)}; \
    }                                                                 \
    static_assert(true, "")

#define KV_JSON_FIELD(Type, member, key) \
    ::Korvane::JsonField {               \
        &Type::member, key               \
    }
#define KV_JSON_FIELD_OF(...) KV_JSON_FIELD(__VA_ARGS__)
#define KV_JSON_UNPAREN(...) __VA_ARGS__
#define KV_JSON_ENTRY(Type, pair) KV_JSON_FIELD_OF(Type, KV_JSON_UNPAREN pair)

#define KV_JSON_PARENS ()
// Each field takes one rescan; four levels of four give far more than any record has.
#define KV_JSON_EXPAND(...) \
    KV_JSON_EXPAND3(KV_JSON_EXPAND3(KV_JSON_EXPAND3(KV_JSON_EXPAND3(__VA_ARGS__))))
#define KV_JSON_EXPAND3(...) \
    KV_JSON_EXPAND2(KV_JSON_EXPAND2(KV_JSON_EXPAND2(KV_JSON_EXPAND2(__VA_ARGS__))))
#define KV_JSON_EXPAND2(...) \
    KV_JSON_EXPAND1(KV_JSON_EXPAND1(KV_JSON_EXPAND1(KV_JSON_EXPAND1(__VA_ARGS__))))
#define KV_JSON_EXPAND1(...) __VA_ARGS__
#define KV_JSON_FOR_EACH_FIELD(Type, ...) \
    __VA_OPT__(KV_JSON_EXPAND(KV_JSON_FOR_EACH_STEP(Type, __VA_ARGS__)))
#define KV_JSON_FOR_EACH_STEP(Type, pair, ...) \
    KV_JSON_ENTRY(Type, pair) __VA_OPT__(, KV_JSON_FOR_EACH_AGAIN KV_JSON_PARENS(Type, __VA_ARGS__))
#define KV_JSON_FOR_EACH_AGAIN() KV_JSON_FOR_EACH_STEP
