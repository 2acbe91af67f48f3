/*
 * Walks a parsed JSON reply along a record's declared fields and collects each difference as text.
 * Check wants an object and hands each field to CheckField, which looks up the key and passes a
 * value that is present to CheckValue. CheckValue picks its test from the member's type at compile
 * time and goes back to Check for a nested record. A difference ends only its own branch, so one
 * run lists them together. Keys the record does not declare go unreported.
 */
#pragma once
// Compares a reply with the client's own record declaration: every key the record declares must
// be in the reply, holding the JSON kind the member is read from. The lenient reader fills a
// missing or mistyped value with its default, so a reply that drifts would still "parse"; this
// makes the drift visible by name ("data.races.total: missing").
#include "api/records/JsonRecord.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace Korvane::Tests {

struct RecordShape {
    /// Paths that may be missing or null (for example "data.records[].profile_pic").
    std::set<std::string> mayBeAbsent;
    // Filled in the order the record lists its fields. A second Check on the same object adds to
    // it.
    std::vector<std::string> problems;

    template <JsonRecordType T>
    void Check(const nlohmann::json& value, const std::string& path = "") {
        if (!value.is_object()) {
            Report(path, "an object expected, got " + Kind(value));
            return;
        }
        std::apply([&](const auto&... field) { (CheckField(value, path, field), ...); },
                   KvJsonFields(static_cast<const T*>(nullptr)));
    }

private:
    template <typename T>
    struct IsVector : std::false_type {};
    template <typename T>
    struct IsVector<std::vector<T>> : std::true_type {};
    template <typename T>
    struct IsOptional : std::false_type {};
    template <typename T>
    struct IsOptional<std::optional<T>> : std::true_type {};

    static std::string Kind(const nlohmann::json& value) { return value.type_name(); }
    void Report(const std::string& path, const std::string& what) {
        problems.push_back((path.empty() ? std::string("(reply)") : path) + ": " + what);
    }

    template <typename Record, typename Member>
    void CheckField(const nlohmann::json& object, const std::string& path,
                    const JsonField<Record, Member>& field) {
        const std::string here =
            path.empty() ? std::string(field.key) : path + "." + std::string(field.key);
        const auto found = object.find(std::string(field.key));
        // Null and missing are excused by the same path, and neither reaches CheckValue. When
        // "data" is excused and absent, the keys below it are not looked at.
        if (found == object.end() || found->is_null()) {
            if (!mayBeAbsent.contains(here))
                Report(here, found == object.end() ? "missing" : "null");
            return;
        }
        CheckValue<Member>(*found, here);
    }

    template <typename Member>
    void CheckValue(const nlohmann::json& value, const std::string& path) {
        if constexpr (IsOptional<Member>::value) {
            CheckValue<typename Member::value_type>(value, path);
        } else if constexpr (IsVector<Member>::value) {
            if (!value.is_array()) return Report(path, "an array expected, got " + Kind(value));
            // Elements share the path "data[]" without an index, so one excuse covers a key in all
            // of them, and the same fault in two elements is listed twice.
            for (const nlohmann::json& element : value)
                CheckValue<typename Member::value_type>(element, path + "[]");
        } else if constexpr (JsonRecordType<Member>) {
            Check<Member>(value, path);
        } else if constexpr (NamedEnum<Member>) {
            if (!value.is_string() || !EnumFromName<Member>(value.get<std::string>()))
                Report(path, "a name of the enumeration expected, got " + value.dump());
        } else if constexpr (std::is_same_v<Member, std::string>) {
            if (!value.is_string()) Report(path, "a string expected, got " + Kind(value));
        } else if constexpr (std::is_same_v<Member, bool>) {
            // This branch stands before the integral one because bool is an integral type too. 1
            // and true pass; "1" and 1.0 do not.
            if (!value.is_boolean() && !value.is_number_integer())
                Report(path, "a boolean expected, got " + Kind(value));
        } else if constexpr (std::is_integral_v<Member>) {
            // 3.0 is refused like 3.5, since the parser keeps both as floating-point numbers.
            if (!value.is_number_integer())
                Report(path, "a whole number expected, got " + value.dump());
        } else if constexpr (std::is_floating_point_v<Member>) {
            if (!value.is_number()) Report(path, "a number expected, got " + Kind(value));
        } else {
            // No member has type void, so the build stops once a record with an unlisted member
            // type is checked.
            static_assert(std::is_same_v<Member, void>, "a member kind the check does not know");
        }
    }
};

}  // namespace Korvane::Tests
