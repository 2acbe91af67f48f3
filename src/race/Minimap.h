#pragma once
// The minimap's camera: after every frame's movement it hangs over the object it follows,
// at its own height, looking straight down and turned with the object's heading.
#include "platform/engine/Component.h"

namespace platform {
class GameObject;
}

namespace Korvane {

class Minimap : public platform::Component {
public:
    platform::GameObject* localPlayer = nullptr;

    static constexpr const char* OBJECT_NAME = "Minimap";

    void SetLocalPlayer(platform::GameObject* player) { localPlayer = player; }
    /// Gives the scene's minimap (the object named OBJECT_NAME) the player's own vehicle;
    /// a scene without one is left as it is.
    static void FollowInScene(platform::GameObject& player);

    void OnLateUpdate() override;
};

}  // namespace Korvane
