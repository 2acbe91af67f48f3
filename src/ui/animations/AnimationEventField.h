#pragma once
// Scenes write an animation event as {"time": seconds, "Event": [calls]} and a call as
// {"target": "Content/Title", "method": "SetActive", "argument": true}; "target" ("" for the
// holder itself) and "argument" are optional. Unknown keys, methods and argument kinds fail
// the load.
#include "platform/prefabs/FieldCodec.h"
#include "ui/animations/AnimationEvent.h"

namespace UISystem {
platform::Outcome<AnimationEvent> ReadAnimationEvent(const platform::PrefabJson& value);
}

template <>
struct platform::FieldCodec<UISystem::AnimationEvent> {
    static Outcome<UISystem::AnimationEvent> Read(const PrefabJson& value, FieldReadContext&) {
        return UISystem::ReadAnimationEvent(value);
    }
};
