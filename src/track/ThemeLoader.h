#pragma once
// Creates the road generator of a race's theme from that theme's generator template, named by
// key. The keys are content of the race and practice scenes; by default they name the
// templates built into data/themes/.
#include "core/ThemeType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Future.h"
#include "platform/engine/Outcome.h"
#include "platform/engine/Task.h"

#include <functional>
#include <string>

namespace platform {
class GameObject;
}

namespace Korvane {

class BlockGenerator;

class ThemeLoader : public platform::Component {
public:
    std::string cityThemeBlockGenerator = "themes/City/CityBlockGenerator.json";
    std::string forestThemeBlockGenerator = "themes/Forest/ForestBlockGenerator.json";
    std::string snowThemeBlockGenerator = "themes/Snow/SnowBlockGenerator.json";
    std::string desertThemeBlockGenerator = "themes/Desert/DesertBlockGenerator.json";

    /// Puts the template of a key into the active scene. The asset-pack layer plugs in here
    /// when it exists; unset, a key is the path of a template built into data/.
    using Instantiator = std::function<platform::Future<platform::Outcome<platform::GameObject*>>(
        const std::string&)>;
    static inline Instantiator instantiateByKey;

    /// Completes with the new generator of `theme`, with none for a value above 3, or with
    /// the failure when the template cannot be instantiated or holds no BlockGenerator.
    platform::Task<BlockGenerator*> SetTheme(ThemeType theme);

    /// The key of a theme, or null for a value above 3.
    const std::string* KeyOf(ThemeType theme) const;
};

}  // namespace Korvane
