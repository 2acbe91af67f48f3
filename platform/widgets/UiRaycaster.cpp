/*
 * Finds what lies under a screen point by reading the draw list backwards, last drawn first. Scan
 * does the walking and testing for both Raycast, which stops at the first hit, and RaycastAll,
 * which collects them. Refuser climbs from a graphic's object to ask canvas groups and filters,
 * and HandlerFor climbs from a hit to the object that takes its pointer events.
 */
#include "platform/widgets/UiRaycaster.h"

#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/UiKinds.h"
#include "platform/widgets/UiPointerHandler.h"
#include "platform/widgets/UiRaycastFilter.h"

namespace platform {
namespace {

// Calls stop for each accepted hit, topmost first, until it returns true. The cheap tests come
// before Refuser, which walks up the ancestors. A hit's batch points into the list, so it is valid
// only until the list is next changed or rebuilt.
template <typename Stop>
void Scan(const UiDrawList& list, Vector2 point, Stop stop) {
    for (auto batch = list.batches.rbegin(); batch != list.batches.rend(); ++batch) {
        for (auto item = batch->items.rbegin(); item != batch->items.rend(); ++item) {
            Graphic* g = item->graphic;
            if (!g->raycastTarget || !item->placement.Contains(point)) continue;
            if (item->clipped && !item->clip.Contains(point)) continue;
            if (UiRaycaster::Refuser(g->gameObject(), point)) continue;
            if (stop(UiHit{g, &g->gameObject(), &*batch})) return;
        }
    }
}

bool Live(const Component& c) {
    return c.IsActiveAndEnabled() && !c.IsDestroyed() && !c.gameObject().IsDestroyed();
}

GameObject* Parent(const GameObject& object) {
    const Transform* up = object.transform().parent();
    return up ? &up->gameObject() : nullptr;
}

}  // namespace

std::optional<UiHit> UiRaycaster::Raycast(const UiDrawList& list, Vector2 point) {
    KV_PROFILE_SCOPE("UiRaycaster::Raycast");
    std::optional<UiHit> found;
    Scan(list, point, [&](const UiHit& hit) {
        found = hit;
        return true;
    });
    return found;
}

std::vector<UiHit> UiRaycaster::RaycastAll(const UiDrawList& list, Vector2 point) {
    std::vector<UiHit> all;
    Scan(list, point, [&](const UiHit& hit) {
        all.push_back(hit);
        return false;
    });
    return all;
}

// Groups and filters are asked from the object upwards, and the first to refuse is returned.
const Component* UiRaycaster::Refuser(const GameObject& object, Vector2 point) {
    bool groupsDone = false;  // a group that ignores its parents ends the groups' say
    for (const GameObject* o = &object; o; o = Parent(*o)) {
        bool stopAfter = false;
        for (const auto& owned : o->components()) {
            const Component* c = owned.get();
            const uint16_t kind = UiKinds::Of(*c);
            if (kind == 0 || c->IsDestroyed()) continue;
            // Only noted here: the remaining components of the canvas's own object are still asked
            // before the climb ends.
            if (auto* canvas = UiKinds::As<Canvas>(c); canvas && canvas->overrideSorting)
                stopAfter = true;
            if (auto* group = UiKinds::As<CanvasGroup>(c)) {
                if (!group->enabled() || groupsDone) continue;
                if (!group->blocksRaycasts) return group;
                // A blocking group that ignores its parents settles the matter for groups: a
                // parent group with blocksRaycasts off can no longer refuse the hit. Filters
                // further up are still asked.
                groupsDone = group->ignoreParentGroups;
            } else if (kind & UiKinds::RAYCAST_FILTER) {
                if (!dynamic_cast<const UiRaycastFilter*>(c)->IsRaycastLocationValid(point))
                    return c;
            }
        }
        if (stopAfter) break;
    }
    return nullptr;
}

std::vector<UiPointerHandler*> UiRaycaster::HandlersOn(const GameObject& object) {
    std::vector<UiPointerHandler*> out;
    for (const auto& owned : object.components())
        if (UiKinds::Is(*owned, UiKinds::POINTER_HANDLER) && Live(*owned))
            out.push_back(dynamic_cast<UiPointerHandler*>(owned.get()));
    return out;
}

// The search starts at the hit object itself, so a live handler there wins over those of its
// ancestors. A null hit gives null.
GameObject* UiRaycaster::HandlerFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = Parent(*o))
        for (const auto& owned : o->components())
            if (UiKinds::Is(*owned, UiKinds::POINTER_HANDLER) && Live(*owned)) return o;
    return nullptr;
}

}  // namespace platform
