#pragma once
// Gives a race scene the sky and fog of the race's theme (GameEnums::themeType) when it
// starts. A value outside Forest, Snow and Desert takes the City look.
#include "core/ThemeType.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

#include <string>

namespace Korvane {

class SkyboxConfiguration : public platform::Component {
public:
    static constexpr const char* MATERIAL_FOLDER = "Materials/";

    // Sky material names under MATERIAL_FOLDER.
    std::string cityTheme = "CitySky";
    std::string forestTheme = "ForestSky";
    std::string snowTheme = "SnowSky";
    std::string desertTheme = "DesertSky";

    // The horizon colours of the sky materials, so the road fades into the sky.
    platform::Color cityThemeFogColor{0.788f, 0.808f, 0.839f};
    platform::Color forestThemeFogColor{0.663f, 0.788f, 0.627f};
    platform::Color snowThemeFogColor{0.949f, 0.965f, 0.980f};
    platform::Color desertThemeFogColor{0.953f, 0.851f, 0.643f};

    /// Sets the running scene's sky and fog colour for `theme`. A sky material that does not
    /// load leaves the plain sky colour (and an error in the log); the fog is set regardless.
    void Apply(ThemeType theme) const;

    void OnStart() override;
};

}  // namespace Korvane
