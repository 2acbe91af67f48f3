#pragma once
// One pointer event as the widgets receive it; positions in screen pixels (origin lower left).
#include "platform/engine/Vector2.h"

namespace platform {

class GameObject;

struct PointerEvent {
    Vector2 position;
    Vector2 pressPosition;      ///< where the pointer went down
    Vector2 delta;              ///< since the last event of this press
    GameObject* hit = nullptr;  ///< the object under the pointer, if any
};

}  // namespace platform
