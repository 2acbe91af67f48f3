// The readers behind AnimationEventField.h and KeyFrameField.h.
#include "ui/animations/AnimationCurveField.h"
#include "ui/animations/AnimationEventField.h"
#include "ui/animations/AnimationEventMethods.h"
#include "ui/animations/KeyFrameField.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace UISystem {

namespace {

using platform::Outcome;
using platform::PrefabJson;

/// Fails on a key outside `known`; `shape` names the record in the message.
Outcome<void> CheckKeys(const PrefabJson& value, std::initializer_list<std::string_view> known,
                        std::string_view shape) {
    // The kind is checked first, because the callers go on to look up keys by name, which makes
    // sense only for an object.
    if (!value.is_object())
        return Outcome<void>::Failure(
            fmt::format("expected {}, got {}", shape, platform::JsonKindName(value)));
    // A misspelt key such as "tmie" fails here; otherwise the field would silently keep its
    // default.
    for (const auto& item : value.items())
        if (std::find(known.begin(), known.end(), item.key()) == known.end())
            return Outcome<void>::Failure(
                fmt::format("unknown key \"{}\" in {}", item.key(), shape));
    return Outcome<void>::Success();
}

/// Reads `key` into `out` when present.
template <typename T>
Outcome<void> ReadKey(const PrefabJson& value, std::string_view key, T& out,
                      platform::FieldReadContext& context) {
    auto it = value.find(key);
    // An absent key counts as success and leaves out as it was, so out must already hold its
    // default. A caller that requires the key has to check for it separately, as ReadCall does for
    // "method".
    if (it == value.end()) return Outcome<void>::Success();
    auto read = platform::FieldCodec<T>::Read(*it, context);
    // Prefixes the key, so nested failures build up a path to the bad value.
    if (!read) return Outcome<void>::Failure(fmt::format("\"{}\": {}", key, read.Error()));
    out = std::move(read).Value();
    return Outcome<void>::Success();
}

/// Template paths have no place in an event.
class PlainContext : public platform::FieldReadContext {
public:
    // Field codecs need a context even for plain values. This one answers a template request with
    // a failure, which then surfaces as the read error.
    Outcome<platform::PrefabRef> RequestTemplate(std::string_view) override {
        return Outcome<platform::PrefabRef>::Failure("no template path here");
    }
};

// Takes null when the key is absent. A success holds the variant type that belongs to the method's
// declared kind, which is what lets the actions call std::get on it directly.
Outcome<AnimationEventCall::Argument> ReadArgument(const PrefabJson* value,
                                                   AnimationEventMethods::ArgumentKind kind,
                                                   std::string_view method) {
    using Kind = AnimationEventMethods::ArgumentKind;
    using Result = Outcome<AnimationEventCall::Argument>;
    // Even an explicit JSON null is refused here, because the key is present. Success carries the
    // empty monostate.
    if (kind == Kind::None) {
        if (value) return Result::Failure(fmt::format("\"{}\" takes no argument", method));
        return Result::Success({});
    }
    // Indexed by the enum's value, so the order must follow ArgumentKind: Number is 2 and picks "a
    // number". A new kind needs its own entry here and a branch below.
    static constexpr std::string_view WANTED[] = {"", "true or false", "a number", "a string"};
    const std::string_view wanted = WANTED[static_cast<int>(kind)];
    if (!value)
        return Result::Failure(fmt::format("\"{}\" takes an argument ({})", method, wanted));
    // Kinds are not converted into each other: 1 or "true" is refused for a Bool. A Number accepts
    // integers too and stores them as float.
    if (kind == Kind::Bool && value->is_boolean()) return Result::Success(value->get<bool>());
    if (kind == Kind::Number && value->is_number()) return Result::Success(value->get<float>());
    if (kind == Kind::Text && value->is_string()) return Result::Success(value->get<std::string>());
    return Result::Failure(fmt::format("\"argument\" of \"{}\": expected {}, got {}", method,
                                       wanted, platform::JsonKindName(*value)));
}

// The method is read before the argument, because only the method's table entry tells which kind
// of argument to expect.
Outcome<AnimationEventCall> ReadCall(const PrefabJson& value) {
    using Result = Outcome<AnimationEventCall>;
    constexpr std::string_view SHAPE = "a call {\"target\", \"method\", \"argument\"}";
    if (auto keys = CheckKeys(value, {"target", "method", "argument"}, SHAPE); !keys)
        return Result::Failure(keys.Error());
    PlainContext context;
    AnimationEventCall call;
    if (auto r = ReadKey(value, "target", call.target, context); !r)
        return Result::Failure(r.Error());
    // Tests for two dots anywhere in the path, so an object name that contains them is refused as
    // well.
    if (call.target.find("..") != std::string::npos)
        return Result::Failure("\"target\": a path below the holder (no \"..\")");
    // ReadKey would accept the absence, so the required key is checked by hand.
    if (!value.contains("method")) return Result::Failure("missing key \"method\"");
    if (auto r = ReadKey(value, "method", call.method, context); !r)
        return Result::Failure(r.Error());
    // Used here for the argument's kind only; the call keeps the name, and Bind looks the method
    // up again.
    const AnimationEventMethods::Method* method = AnimationEventMethods::Find(call.method);
    if (!method)
        return Result::Failure(fmt::format("unknown method \"{}\" (one of {})", call.method,
                                           AnimationEventMethods::Names()));
    // A null pointer stands for a missing key, which keeps it distinct from a key whose value is
    // JSON null.
    auto it = value.find("argument");
    auto argument = ReadArgument(it == value.end() ? nullptr : &*it, method->argument, call.method);
    if (!argument) return Result::Failure(argument.Error());
    call.argument = std::move(argument).Value();
    return Result::Success(std::move(call));
}

}  // namespace

// Fills in the time and the written calls only. The callback list stays empty until
// AnimationEventMethods::Bind builds it from those calls.
Outcome<AnimationEvent> ReadAnimationEvent(const PrefabJson& value) {
    using Result = Outcome<AnimationEvent>;
    if (auto keys = CheckKeys(value, {"time", "Event"}, "an event {\"time\", \"Event\"}"); !keys)
        return Result::Failure(keys.Error());
    PlainContext context;
    AnimationEvent event;
    if (auto r = ReadKey(value, "time", event.time, context); !r) return Result::Failure(r.Error());
    auto calls = value.find("Event");
    // An event without calls is valid, and code can still add callbacks to it.
    if (calls == value.end()) return Result::Success(std::move(event));
    if (!calls->is_array())
        return Result::Failure(fmt::format("\"Event\": expected an array of calls, got {}",
                                           platform::JsonKindName(*calls)));
    // Counts by index so the message can point at the failing entry, as in "Event"[1]: missing key
    // "method". The first bad call fails the whole event.
    for (size_t i = 0; i < calls->size(); ++i) {
        auto call = ReadCall((*calls)[i]);
        if (!call) return Result::Failure(fmt::format("\"Event\"[{}]: {}", i, call.Error()));
        event.calls.push_back(std::move(call).Value());
    }
    return Result::Success(std::move(event));
}

// Passes the caller's context on to the field codecs, unlike the event reader, which uses its own
// PlainContext.
Outcome<KeyFrame> ReadKeyFrame(const PrefabJson& value, platform::FieldReadContext& context) {
    using Result = Outcome<KeyFrame>;
    if (auto keys = CheckKeys(value, {"Position", "Scale", "Rotation", "time", "curve"},
                              "a key frame {\"Position\", \"Scale\", \"Rotation\", \"time\", "
                              "\"curve\"}");
        !keys)
        return Result::Failure(keys.Error());
    KeyFrame frame;
    // The braced list runs all five reads in order before the loop looks at any result, so the
    // failure reported is the first in this order. Each key is optional: a frame without "Scale"
    // keeps 1, 1, 1.
    for (Outcome<void> r : {ReadKey(value, "Position", frame.Position, context),
                            ReadKey(value, "Scale", frame.Scale, context),
                            ReadKey(value, "Rotation", frame.Rotation, context),
                            ReadKey(value, "time", frame.time, context),
                            ReadKey(value, "curve", frame.curve, context)})
        if (!r) return Result::Failure(r.Error());
    return Result::Success(std::move(frame));
}

}  // namespace UISystem
