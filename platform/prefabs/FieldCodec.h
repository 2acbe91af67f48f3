/*
 * Maps each supported C++ type to a FieldCodec whose Read checks the JSON kind, converts the value
 * and returns either the result or a message. FieldTable picks the codec from the member type at
 * compile time, while Prefab::SceneValue is told the type by its caller. Integers, tuples and
 * colours go through the detail functions, and vectors recurse into the codec of their element.
 * Only PrefabRef asks the context for anything; vectors and enumerations merely hand it on.
 * Messages describe the value alone, so a caller such as SceneValue puts file and key in front.
 */
#pragma once
// Reading one field value of a template from JSON. Kinds: bool, integers, enumerations (by
// number, or by name when the enumeration has names), float, double, std::string, Vector2 and
// Vector3 ([x, y(, z)]), Quaternion (Euler degrees [x, y, z]), Color ("#RRGGBB", "#RRGGBBAA" or
// [r, g, b(, a)] in 0..1), PrefabRef (a template path or null) and std::vector of any of these.
//
// An enumeration takes names by a function `PrefabEnumNames(E)`, found by argument-dependent
// lookup, that returns its names in value order (value 0 first), for example
//     constexpr const auto& PrefabEnumNames(CarType) { return EnumNames<CarType>::VALUES; }
#include "platform/engine/Color.h"
#include "platform/engine/Outcome.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/prefabs/FieldReadContext.h"
#include "platform/prefabs/PrefabJson.h"
#include "platform/prefabs/PrefabRef.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// Has no body: a type without a specialisation has no Read, so PrefabReadable is false for it and
// the static_assert in FieldTable reports the member.
template <typename T>
struct FieldCodec;

/// A member type that templates can set.
template <typename T>
concept PrefabReadable = requires(const PrefabJson& value, FieldReadContext& context) {
    { FieldCodec<T>::Read(value, context) } -> std::same_as<Outcome<T>>;
};

// An enumeration without PrefabEnumNames fails this test without a compile error and is then read
// by number only.
template <typename E>
concept PrefabNamedEnum = std::is_enum_v<E> && requires(E e) {
    { *std::begin(PrefabEnumNames(e)) } -> std::convertible_to<std::string_view>;
};

namespace detail {

template <typename T>
Outcome<T> WrongKind(std::string_view expected, const PrefabJson& value) {
    return Outcome<T>::Failure(fmt::format("expected {}, got {}", expected, JsonKindName(value)));
}

/// Exactly `count` numbers in an array.
Outcome<std::array<float, 4>> ReadFloats(const PrefabJson& value, size_t count,
                                         std::string_view shape);
Outcome<Color> ReadColor(const PrefabJson& value);
Outcome<int64_t> ReadInteger(const PrefabJson& value, int64_t low, uint64_t high);

}  // namespace detail

template <>
struct FieldCodec<bool> {
    static Outcome<bool> Read(const PrefabJson& value, FieldReadContext&) {
        if (!value.is_boolean()) return detail::WrongKind<bool>("true or false", value);
        return Outcome<bool>::Success(value.get<bool>());
    }
};

template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
    static Outcome<T> Read(const PrefabJson& value, FieldReadContext&) {
        // The widest limits of both signs let one function serve every width: for uint8_t the
        // range is 0 to 255, and 256 fails. Casting the limits loses nothing, since a minimum is
        // never above 0 and a maximum never below it.
        const auto number =
            detail::ReadInteger(value, static_cast<int64_t>(std::numeric_limits<T>::min()),
                                static_cast<uint64_t>(std::numeric_limits<T>::max()));
        if (!number) return Outcome<T>::Failure(number.Error());
        return Outcome<T>::Success(static_cast<T>(number.Value()));
    }
};

// Reads by name or number when there is a name list, otherwise as the underlying integer type. A
// name's position becomes the value, so the list must follow the values 0, 1, 2 and so on without
// gaps.
template <typename T>
requires std::is_enum_v<T>
struct FieldCodec<T> {
    static Outcome<T> Read(const PrefabJson& value, FieldReadContext& context) {
        using Number = std::underlying_type_t<T>;
        if constexpr (PrefabNamedEnum<T>) {
            const auto& names = PrefabEnumNames(T{});
            const auto count = static_cast<uint64_t>(std::size(names));
            if (value.is_string()) {
                const std::string& text = value.get_ref<const std::string&>();
                std::string known;
                size_t index = 0;
                // `index` moves on only after a failed match, so the third name gives value 2.
                // After a full pass `known` holds every name for the message. Names must match
                // exactly, case included.
                for (const auto& name : names) {
                    if (std::string_view(name) == text)
                        return Outcome<T>::Success(static_cast<T>(index));
                    known += (index++ ? ", " : "") + std::string(name);
                }
                return Outcome<T>::Failure(
                    fmt::format("unknown value \"{}\" (one of {})", text, known));
            }
            // A number written as 2.0 is held as floating point, so it is refused although its
            // value is whole.
            if (!value.is_number_integer())
                return detail::WrongKind<T>("a name or a number", value);
            // The name list sets the range: with 4 names, 0 to 3 pass and 4 fails.
            const auto number = detail::ReadInteger(value, 0, count - 1);
            if (!number) return Outcome<T>::Failure(number.Error());
            return Outcome<T>::Success(static_cast<T>(number.Value()));
        } else {
            // Without names, any number the underlying type can hold is accepted, even one that
            // matches no enumerator.
            const auto number = FieldCodec<Number>::Read(value, context);
            if (!number) return Outcome<T>::Failure(number.Error());
            return Outcome<T>::Success(static_cast<T>(number.Value()));
        }
    }
};

template <std::floating_point T>
struct FieldCodec<T> {
    static Outcome<T> Read(const PrefabJson& value, FieldReadContext&) {
        if (!value.is_number()) return detail::WrongKind<T>("a number", value);
        const double number = value.get<double>();
        // Tested before the cast, because converting a double beyond float's range is undefined:
        // 1e39 exceeds the limit of about 3.4e38 and fails.
        if (std::fabs(number) > static_cast<double>(std::numeric_limits<T>::max()))
            return Outcome<T>::Failure(fmt::format("{} is out of range", number));
        return Outcome<T>::Success(static_cast<T>(number));
    }
};

template <>
struct FieldCodec<std::string> {
    static Outcome<std::string> Read(const PrefabJson& value, FieldReadContext&) {
        if (!value.is_string()) return detail::WrongKind<std::string>("a string", value);
        return Outcome<std::string>::Success(value.get<std::string>());
    }
};

template <>
struct FieldCodec<Vector2> {
    static Outcome<Vector2> Read(const PrefabJson& value, FieldReadContext&) {
        const auto v = detail::ReadFloats(value, 2, "[x, y]");
        if (!v) return Outcome<Vector2>::Failure(v.Error());
        return Outcome<Vector2>::Success({v.Value()[0], v.Value()[1]});
    }
};

template <>
struct FieldCodec<Vector3> {
    static Outcome<Vector3> Read(const PrefabJson& value, FieldReadContext&) {
        const auto v = detail::ReadFloats(value, 3, "[x, y, z]");
        if (!v) return Outcome<Vector3>::Failure(v.Error());
        return Outcome<Vector3>::Success({v.Value()[0], v.Value()[1], v.Value()[2]});
    }
};

template <>
struct FieldCodec<Quaternion> {
    static Outcome<Quaternion> Read(const PrefabJson& value, FieldReadContext&) {
        // Three angles are the only accepted form; an array with the four quaternion components
        // fails on its length.
        const auto v = detail::ReadFloats(value, 3, "Euler degrees [x, y, z]");
        if (!v) return Outcome<Quaternion>::Failure(v.Error());
        return Outcome<Quaternion>::Success(
            Quaternion::Euler(v.Value()[0], v.Value()[1], v.Value()[2]));
    }
};

template <>
struct FieldCodec<Color> {
    static Outcome<Color> Read(const PrefabJson& value, FieldReadContext&) {
        return detail::ReadColor(value);
    }
};

template <>
struct FieldCodec<PrefabRef> {
    static Outcome<PrefabRef> Read(const PrefabJson& value, FieldReadContext& context) {
        // Null and the empty string both give a PrefabRef that names nothing, without asking the
        // context. They therefore also work in scene data, where the context refuses every path.
        if (value.is_null()) return Outcome<PrefabRef>::Success({});
        if (!value.is_string())
            return detail::WrongKind<PrefabRef>("a template path or null", value);
        const std::string& path = value.get_ref<const std::string&>();
        if (path.empty()) return Outcome<PrefabRef>::Success({});
        return context.RequestTemplate(path);
    }
};

template <PrefabReadable T>
struct FieldCodec<std::vector<T>> {
    static Outcome<std::vector<T>> Read(const PrefabJson& value, FieldReadContext& context) {
        // An empty array is valid and gives an empty vector, but null is an error.
        if (!value.is_array()) return detail::WrongKind<std::vector<T>>("an array", value);
        std::vector<T> out;
        out.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            // The first bad element ends the read and drops those already parsed. Each level adds
            // its own index, so a fault inside nested vectors reads "element 2: element 0:
            // expected ...".
            auto element = FieldCodec<T>::Read(value[i], context);
            if (!element)
                return Outcome<std::vector<T>>::Failure(
                    fmt::format("element {}: {}", i, element.Error()));
            out.push_back(std::move(element).Value());
        }
        return Outcome<std::vector<T>>::Success(std::move(out));
    }
};

}  // namespace platform
