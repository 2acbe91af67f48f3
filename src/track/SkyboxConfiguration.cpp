/*
 * Turns a theme into a sky material and a fog colour and writes both to the current render
 * settings. OnStart applies the race's theme once; a theme changed after that shows only when
 * Apply is called again.
 */
#include "track/SkyboxConfiguration.h"

#include "core/GameEnums.h"
#include "platform/engine/Log.h"
#include "platform/prefabs/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace Korvane {

void SkyboxConfiguration::Apply(ThemeType theme) const {
    // City is the starting choice, so the switch only has to replace it. The pointer refers to a
    // member string and picks a name without copying it.
    const std::string* sky = &cityTheme;
    platform::Color fog = cityThemeFogColor;
    switch (theme) {
        case ThemeType::Forest:
            sky = &forestTheme;
            fog = forestThemeFogColor;
            break;
        case ThemeType::Snow:
            sky = &snowTheme;
            fog = snowThemeFogColor;
            break;
        case ThemeType::Desert:
            sky = &desertTheme;
            fog = desertThemeFogColor;
            break;
        // Listed although it changes nothing, so the switch names City as a deliberate case; the
        // values set above stand.
        case ThemeType::City:
            break;
    }
    // A reference, so the two assignments below change the current settings themselves and not a
    // copy.
    platform::RenderSettings& settings = platform::RenderSettings::Current();
    // The folder is put before the name here, so the fields hold bare names: ForestSky loads as
    // Materials/ForestSky. A name that already had the folder would get it twice.
    settings.skybox = platform::MaterialLibrary::Load(MATERIAL_FOLDER + *sky);
    settings.fogColor = fog;
}

void SkyboxConfiguration::OnStart() {
    Apply(GameEnums::themeType);
}

}  // namespace Korvane

// Each sky name and fog colour is a field of its own, so a scene can change one theme's look and
// leave the others at their defaults.
KV_REGISTER_COMPONENT_AS(
    Korvane::SkyboxConfiguration, SkyboxConfiguration,
    f.Field("cityTheme", &Korvane::SkyboxConfiguration::cityTheme),
    f.Field("forestTheme", &Korvane::SkyboxConfiguration::forestTheme),
    f.Field("snowTheme", &Korvane::SkyboxConfiguration::snowTheme),
    f.Field("desertTheme", &Korvane::SkyboxConfiguration::desertTheme),
    f.Field("cityThemeFogColor", &Korvane::SkyboxConfiguration::cityThemeFogColor),
    f.Field("forestThemeFogColor", &Korvane::SkyboxConfiguration::forestThemeFogColor),
    f.Field("snowThemeFogColor", &Korvane::SkyboxConfiguration::snowThemeFogColor),
    f.Field("desertThemeFogColor", &Korvane::SkyboxConfiguration::desertThemeFogColor));
