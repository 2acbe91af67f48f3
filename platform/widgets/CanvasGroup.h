#pragma once
// One opacity and one pair of interaction switches for a whole subtree. Nested groups multiply
// their alpha and AND their switches, up to a group that ignores its parents. As on the phone:
// blocksRaycasts false lets the pointer pass through the subtree to what lies below;
// interactable false leaves the subtree's widgets unresponsive but still in the pointer's way.
#include "platform/engine/Component.h"

#include <string>

namespace platform {

class CanvasGroup : public Component {
public:
    float alpha = 1;  ///< 0..1, multiplies every colour below
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The product of the enabled groups' alpha on and above the object.
    static float AlphaAt(const GameObject& object);
    /// Whether the groups on and above allow interaction; if not, `blocker` is the group.
    static bool AllowsInteraction(const GameObject& object, const CanvasGroup** blocker = nullptr);
};

}  // namespace platform
