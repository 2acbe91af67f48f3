#pragma once
// Pointer hit testing over the draw list, by the phone's rules: the topmost drawn canvas batch
// first, inside it the last-drawn graphic under the point that is a raycast target (drawn
// means active in the hierarchy, enabled, under enabled canvases), whose canvas groups block
// raycasts and whose raycast filters accept the point, inside its clip (a row scrolled out of a
// list's view is not hit). Alpha plays no part, and a group that is not interactable still
// stops the pointer.
#include "platform/engine/Vector2.h"
#include "platform/widgets/UiDrawList.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

class Component;
class GameObject;
class Graphic;
class UiPointerHandler;

struct UiHit {
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
    const UiCanvasBatch* batch = nullptr;
};

class UiRaycaster {
public:
    static std::optional<UiHit> Raycast(const UiDrawList& list, Vector2 screenPoint);
    /// Every hit under the point, topmost first.
    static std::vector<UiHit> RaycastAll(const UiDrawList& list, Vector2 screenPoint);
    /// The component that refuses a hit on the object at the point (a canvas group that lets
    /// raycasts through, a filter), or null.
    static const Component* Refuser(const GameObject& object, Vector2 screenPoint);
    /// The object that gets the pointer events of a hit: the nearest, from the hit upwards,
    /// with a live pointer handler.
    static GameObject* HandlerFor(GameObject* hit);
    /// The live pointer handlers of an object, in component order.
    static std::vector<UiPointerHandler*> HandlersOn(const GameObject& object);
};

}  // namespace platform
