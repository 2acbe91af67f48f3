#pragma once
// A clip of an object's movement: its local position, rotation (Euler degrees) and scale at
// key times, played in straight lines between the keys. A clip without keys only takes its
// length (a pause or a placeholder).
#include "platform/engine/Vector3.h"

#include <string>
#include <vector>

namespace platform {

struct AnimationClip {
    struct Key {
        float time = 0;  ///< seconds from the clip's start
        Vector3 localPosition;
        Vector3 localEulerAngles;  ///< degrees
        Vector3 localScale = Vector3::One();
    };

    std::string name;
    float length = 1;       ///< seconds
    bool loop = false;      ///< starts again at the end instead of stopping
    std::vector<Key> keys;  ///< sorted by time
};

}  // namespace platform
