/*
 * Converts, compares and prints room values, and merges property change sets. Numeric comparison
 * goes through ToNumber, which tries ToInteger first; printing recurses into arrays and maps.
 */
#include "platform/rooms/RoomValue.h"

#include <fmt/format.h>

namespace platform {

std::optional<int64_t> RoomValue::ToInteger() const {
    // GetType is the variant's index, so the enum must keep the variant's order; each dereference
    // relies on that match.
    switch (GetType()) {
        case Type::Byte:
            return *AsByte();
        case Type::Int:
            return *AsInt();
        case Type::Long:
            return *AsLong();
        default:
            return std::nullopt;
    }
}

std::optional<double> RoomValue::ToNumber() const {
    // A Long beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
    if (auto i = ToInteger()) return static_cast<double>(*i);
    if (auto f = AsFloat()) return static_cast<double>(*f);
    return AsDouble();
}

bool RoomValue::JsonEquals(const RoomValue& other) const {
    // Byte 1 equals Double 1.0, but Float 0.1f differs from Double 0.1 because widening keeps the
    // float's rounding.
    if (auto a = ToNumber()) {
        auto b = other.ToNumber();
        return b && *a == *b;
    }
    // The condition tests for presence, so a held false enters too; a non-boolean other reads as
    // empty and compares unequal.
    if (auto a = AsBool()) return other.AsBool() == a;
    if (const std::string* a = AsString()) {
        const std::string* b = other.AsString();
        return b && *a == *b;
    }
    return false;
}

std::string RoomValue::ToString() const {
    switch (GetType()) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return *AsBool() ? "true" : "false";
        case Type::Byte:
            return fmt::format("{}b", *AsByte());
        case Type::Int:
            return fmt::format("{}", *AsInt());
        case Type::Long:
            return fmt::format("{}L", *AsLong());
        case Type::Float:
            return fmt::format("{}f", *AsFloat());
        case Type::Double:
            return fmt::format("{}d", *AsDouble());
        case Type::String:
            return fmt::format("\"{}\"", *AsString());
        case Type::Array: {
            // A size above 1 means an item already follows the bracket, so the separator goes
            // before every item but the first: [1b, 2].
            std::string out = "[";
            for (const RoomValue& item : *AsArray())
                out += (out.size() > 1 ? ", " : "") + item.ToString();
            return out + "]";
        }
        case Type::Map: {
            std::string out = "{";
            for (const auto& [key, item] : *AsMap())
                out += (out.size() > 1 ? ", " : "") + key + ": " + item.ToString();
            return out + "}";
        }
    }
    return "?";
}

// Merging {a: null, c: 3} into {a: 1, b: 2} leaves {b: 2, c: 3}. Removing an absent key does
// nothing, and nulls nested inside a value are kept. The two maps must be distinct, since erasing
// from the one being iterated would invalidate the loop.
void ApplyPropertyChanges(RoomProperties& target, const RoomProperties& changes) {
    for (const auto& [key, value] : changes) {
        if (value.IsNull())
            target.erase(key);
        else
            target.insert_or_assign(key, value);
    }
}

std::string ToString(const RoomProperties& properties) {
    std::string out = "{";
    for (const auto& [key, value] : properties)
        out += (out.size() > 1 ? ", " : "") + key + ": " + value.ToString();
    return out + "}";
}

}  // namespace platform
