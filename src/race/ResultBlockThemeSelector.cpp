/*
 * Picks the scenery object that matches the race theme and switches the others off, each time the
 * component is enabled; a theme changed later has no effect until the next enable.
 */
#include "race/ResultBlockThemeSelector.h"

#include "core/GameEnums.h"
#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"

namespace Korvane {

void ResultBlockThemeSelector::OnEnable() {
    // City is the starting choice, so a value that matches no case still shows something.
    platform::GameObject* shown = CityThemeBlock;
    switch (GameEnums::themeType) {
        case ThemeType::Forest:
            shown = ForestThemeBlock;
            break;
        case ThemeType::Snow:
            shown = SnowThemeBlock;
            break;
        case ThemeType::Desert:
            shown = DesertThemeBlock;
            break;
        case ThemeType::City:
            break;
    }
    // With Snow, the calls pass false, false, true, false. Unassigned blocks are skipped, so a
    // theme whose own block is null shows no scenery.
    for (platform::GameObject* block :
         {CityThemeBlock, ForestThemeBlock, SnowThemeBlock, DesertThemeBlock})
        if (block) block->SetActive(block == shown);
}

}  // namespace Korvane

KV_REGISTER_COMPONENT_AS(
    Korvane::ResultBlockThemeSelector, ResultBlockThemeSelector,
    f.Field("CityThemeBlock", &Korvane::ResultBlockThemeSelector::CityThemeBlock),
    f.Field("ForestThemeBlock", &Korvane::ResultBlockThemeSelector::ForestThemeBlock),
    f.Field("SnowThemeBlock", &Korvane::ResultBlockThemeSelector::SnowThemeBlock),
    f.Field("DesertThemeBlock", &Korvane::ResultBlockThemeSelector::DesertThemeBlock));
