#pragma once
// Scenes write a key frame as {"Position": [x, y, z], "Scale": [x, y, z], "Rotation": degrees,
// "time": seconds, "curve": curve}; every key is optional (KeyFrame's defaults), unknown keys
// fail the load.
#include "platform/prefabs/FieldCodec.h"
#include "ui/animations/KeyFrame.h"

namespace UISystem {
platform::Outcome<KeyFrame> ReadKeyFrame(const platform::PrefabJson& value,
                                         platform::FieldReadContext& context);
}

template <>
struct platform::FieldCodec<UISystem::KeyFrame> {
    static Outcome<UISystem::KeyFrame> Read(const PrefabJson& value, FieldReadContext& context) {
        return UISystem::ReadKeyFrame(value, context);
    }
};
