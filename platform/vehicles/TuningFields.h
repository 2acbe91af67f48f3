/*
 * Maps JSON keys to pointers to members, so a record type can be filled without parsing code of
 * its own. Add builds the table; Read then starts from a default-constructed record, finds the
 * entry of each key and hands the value to the FieldCodec of that member's type. Reading leaves
 * the table unchanged, so one filled instance can serve many reads.
 */
#pragma once
// Reads a plain tuning record from a JSON object of a template: every key names one member,
// missing keys keep the record's defaults, an unknown key or a wrong kind is an error.
#include "platform/engine/Vector3.h"
#include "platform/prefabs/FieldCodec.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

template <typename R>
class TuningFields {
public:
    using Member = std::variant<float R::*, bool R::*, Vector3 R::*, std::vector<Vector3> R::*>;

    TuningFields& Add(std::string_view key, Member member) {
        entries.push_back({std::string(key), member});
        return *this;
    }

    // Stops at the first failure, so the caller gets either a complete record or an error naming
    // the key, not a half-filled record.
    Outcome<R> Read(const PrefabJson& value, FieldReadContext& context) const {
        if (!value.is_object()) return detail::WrongKind<R>("an object of tuning values", value);
        R record;
        for (auto it = value.begin(); it != value.end(); ++it) {
            const Entry* entry = Find(it.key());
            if (!entry) return Outcome<R>::Failure(fmt::format("unknown key \"{}\"", it.key()));
            std::string error;
            // Visiting the variant picks the Assign for the member's own value type; an empty
            // error string counts as success.
            std::visit([&](auto member) { error = Assign(record, member, *it, context); },
                       entry->member);
            if (!error.empty())
                return Outcome<R>::Failure(fmt::format("\"{}\": {}", it.key(), error));
        }
        return Outcome<R>::Success(std::move(record));
    }

private:
    struct Entry {
        std::string key;
        Member member;
    };

    const Entry* Find(std::string_view key) const {
        // If a key was added twice, the first entry wins.
        for (const Entry& e : entries)
            if (e.key == key) return &e;
        return nullptr;
    }

    template <typename M>
    static std::string Assign(R& record, M R::*member, const PrefabJson& value,
                              FieldReadContext& context) {
        Outcome<M> parsed = FieldCodec<M>::Read(value, context);
        if (!parsed) return parsed.Error();
        record.*member = std::move(parsed).Value();
        return {};
    }

    std::vector<Entry> entries;
};

}  // namespace platform
