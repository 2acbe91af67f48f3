#pragma once
// The game's content system: made once, on a long-lived object, with the game server's pinned
// key check on every download, and wired into the road generator's theme templates. The
// preloaders make it when the first of them is created; a test or tool may set its own
// ContentSystem::Current() first, which is then used instead.
#include "platform/assets/ContentSystem.h"
#include "platform/engine/Component.h"

#include <memory>

namespace Korvane {

class GameContent : public platform::Component {
public:
    static inline GameContent* Instance = nullptr;

    /// The content system in use: ContentSystem::Current() when set, else the game's own,
    /// created now on a long-lived object. Null when there is no engine.
    static platform::ContentSystem* Ensure();
    /// The options of the game's own system: cache in the data folder, the server of the build
    /// settings, the pinned-key certificate check.
    static platform::ContentSystemOptions Options();
    /// Makes ThemeLoader take its generator templates from the content system in use.
    static void WireThemeLoader();

    void OnDestroy() override;

private:
    std::unique_ptr<platform::ContentSystem> system;
};

}  // namespace Korvane
