#pragma once
// The result stage's scenery follows the race's theme: of its four theme objects exactly the
// one of the current theme is shown (City for any other value).
#include "platform/engine/Component.h"

namespace platform {
class GameObject;
}

namespace Korvane {

class ResultBlockThemeSelector : public platform::Component {
public:
    platform::GameObject* CityThemeBlock = nullptr;
    platform::GameObject* ForestThemeBlock = nullptr;
    platform::GameObject* SnowThemeBlock = nullptr;
    platform::GameObject* DesertThemeBlock = nullptr;

    void OnEnable() override;
};

}  // namespace Korvane
