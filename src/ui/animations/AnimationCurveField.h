/*
 * Decodes a curve from prefab JSON: a string is looked up as a preset, an array becomes keys, and
 * any other kind is a failure.
 */
#pragma once
// Templates write a curve as a preset name ("easeOut") or as keys [[time, value], ...].
#include "platform/prefabs/FieldCodec.h"
#include "ui/animations/AnimationCurve.h"

template <>
struct platform::FieldCodec<UISystem::AnimationCurve> {
    using Curve = UISystem::AnimationCurve;
    static Outcome<Curve> Read(const PrefabJson& value, FieldReadContext&) {
        if (value.is_string()) {
            Curve curve;
            const std::string& name = value.get_ref<const std::string&>();
            if (Curve::FromName(name, curve)) return Outcome<Curve>::Success(std::move(curve));
            return Outcome<Curve>::Failure(fmt::format(
                "unknown curve \"{}\" (one of linear, easeIn, easeOut, easeInOut, overshoot)",
                name));
        }
        if (!value.is_array())
            return detail::WrongKind<Curve>("a curve name or [[time, value], ...]", value);
        // Keys may come in any order, since the curve's constructor sorts them. An empty array is
        // accepted and gives a curve that evaluates to 0.
        std::vector<Curve::Key> keys;
        for (const PrefabJson& key : value) {
            const auto pair = detail::ReadFloats(key, 2, "[time, value]");
            // One malformed pair fails the whole curve, so no partial key list gets through.
            if (!pair) return Outcome<Curve>::Failure(pair.Error());
            keys.push_back({pair.Value()[0], pair.Value()[1]});
        }
        return Outcome<Curve>::Success(Curve(std::move(keys)));
    }
};
