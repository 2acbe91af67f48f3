#pragma once
// A value the room carries for the game: a property value, an event payload, call arguments,
// object data. The type is part of the value (a byte 1 is not an int 1), because receivers
// read the exact type back; Long, Double and Map exist so values from other clients decode
// without loss.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class RoomValue {
public:
    enum class Type : uint8_t { Null, Bool, Byte, Int, Long, Float, Double, String, Array, Map };
    using Array = std::vector<RoomValue>;
    /// String keys in the order they were written.
    using Map = std::vector<std::pair<std::string, RoomValue>>;

    RoomValue() = default;
    RoomValue(std::nullptr_t) {}
    RoomValue(bool v) : value(v) {}
    RoomValue(uint8_t v) : value(v) {}
    RoomValue(int32_t v) : value(v) {}
    RoomValue(int64_t v) : value(v) {}
    RoomValue(float v) : value(v) {}
    RoomValue(double v) : value(v) {}
    RoomValue(const char* v) : value(std::string(v)) {}
    RoomValue(std::string v) : value(std::move(v)) {}
    RoomValue(std::string_view v) : value(std::string(v)) {}
    RoomValue(Array v) : value(std::move(v)) {}
    RoomValue(Map v) : value(std::move(v)) {}
    /// Other integer widths would silently pick a type; say which one is meant.
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, uint8_t> &&
             !std::is_same_v<T, int32_t> && !std::is_same_v<T, int64_t>) RoomValue(T)
    = delete;

    Type GetType() const { return static_cast<Type>(value.index()); }
    bool IsNull() const { return GetType() == Type::Null; }

    /// Exact reads: empty unless the value has that type.
    std::optional<bool> AsBool() const { return Get<bool>(); }
    std::optional<uint8_t> AsByte() const { return Get<uint8_t>(); }
    std::optional<int32_t> AsInt() const { return Get<int32_t>(); }
    std::optional<int64_t> AsLong() const { return Get<int64_t>(); }
    std::optional<float> AsFloat() const { return Get<float>(); }
    std::optional<double> AsDouble() const { return Get<double>(); }
    const std::string* AsString() const { return std::get_if<std::string>(&value); }
    const Array* AsArray() const { return std::get_if<Array>(&value); }
    const Map* AsMap() const { return std::get_if<Map>(&value); }

    /// Any integer type, widened.
    std::optional<int64_t> ToInteger() const;
    /// Any number type, widened.
    std::optional<double> ToNumber() const;
    /// Equal as JSON primitives: numbers by value whatever their type, strings, booleans. This is
    /// how the service compares matching values; arrays, maps and null are never equal.
    bool JsonEquals(const RoomValue& other) const;

    /// Exact: type and value.
    bool operator==(const RoomValue& other) const = default;

    /// Readable form for logs and test messages: 5b (byte), 5 (int), 5L, 1.5f, 1.5d, "text".
    std::string ToString() const;

private:
    template <typename T>
    std::optional<T> Get() const {
        if (const T* v = std::get_if<T>(&value)) return *v;
        return std::nullopt;
    }

    std::variant<std::monostate, bool, uint8_t, int32_t, int64_t, float, double, std::string, Array,
                 Map>
        value;
};

/// Custom properties of a room or a player; in a change set a null value removes the key.
using RoomProperties = std::map<std::string, RoomValue, std::less<>>;

/// Applies a change set: null values remove their key.
void ApplyPropertyChanges(RoomProperties& target, const RoomProperties& changes);

std::string ToString(const RoomProperties& properties);

}  // namespace platform
