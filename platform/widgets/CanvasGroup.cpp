/*
 * Combines the settings of the canvas groups on an object and its ancestors. Both queries hand a
 * visitor to ForEachGroup, which walks from the object toward the root. AlphaAt lets the walk run
 * on, while AllowsInteraction ends it at the nearest group that refuses.
 */
#include "platform/widgets/CanvasGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/UiKinds.h"

namespace platform {
namespace {

/// Visits the enabled groups from the object up, stopping after one that ignores its parents
/// or when `visit` returns false.
template <typename Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    for (const GameObject* o = &object; o;) {
        for (const auto& c : o->components()) {
            auto* group = UiKinds::As<CanvasGroup>(c.get());
            // A disabled group is skipped whole, so its ignoreParentGroups does not cut off the
            // groups above it.
            if (!group || !group->enabled() || group->IsDestroyed()) continue;
            if (!visit(*group) || group->ignoreParentGroups) return;
        }
        const Transform* up = o->transform().parent();
        o = up ? &up->gameObject() : nullptr;
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Two nested groups of 0.5 give 0.25; with no group the result stays 1.
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object, const CanvasGroup** blocker) {
    const CanvasGroup* found = nullptr;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        if (!g.interactable) found = &g;
        return found == nullptr;
    });
    // Also written when interaction is allowed, as null, so the caller is not left with an old
    // value.
    if (blocker) *blocker = found;
    return found == nullptr;
}

KV_REGISTER_COMPONENT(CanvasGroup, f.Field("alpha", &CanvasGroup::alpha),
                      f.Field("interactable", &CanvasGroup::interactable),
                      f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts),
                      f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups));

}  // namespace platform
