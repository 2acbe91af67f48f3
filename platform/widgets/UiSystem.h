#pragma once
// The UI of one engine: its screen, its input, and the layout and draw list of its canvases.
// Install one per engine (the app at start, a test in its fixture); it must not outlive the
// engine. At the end of every frame it lays the UI out again for the renderer (a renderer
// installed after it reads drawList() in its own end-of-frame hook; one installed before calls
// Refresh() first); pointer input lays it out first too, so hits meet the tree as it is now.
#include "platform/engine/Engine.h"
#include "platform/engine/Vector2.h"
#include "platform/widgets/UiDrawList.h"
#include "platform/widgets/UiInput.h"
#include "platform/widgets/UiRaycaster.h"
#include "platform/widgets/UiScreen.h"

#include <optional>

namespace platform {

class UiSystem {
public:
    struct Options {
        int width = 720;    ///< pixels
        int height = 1280;  ///< pixels
        bool refreshEachFrame = true;
    };

    UiSystem(Engine& engine, Options options);
    explicit UiSystem(Engine& engine) : UiSystem(engine, Options{}) {}
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The UI installed on the engine, or null.
    static UiSystem* Of(const Engine& engine);
    /// The UI of the current engine, or null.
    static UiSystem* Current();

    Engine& engine() const { return host; }
    UiScreen& screen() { return display; }
    UiInput& input() { return pointer; }

    /// Lays every canvas out (again when a scrolling list had to move back into place),
    /// rebuilds the draw list and clips it to the masks.
    void Refresh();
    const UiDrawList& drawList() const { return list; }
    /// The topmost hit at a screen point, after a refresh.
    std::optional<UiHit> HitAt(Vector2 screenPoint);

private:
    Engine& host;
    UiScreen display;
    UiInput pointer{*this};
    UiDrawList list;
    Engine::HookId frameHook = 0;
    bool refreshEachFrame;
};

}  // namespace platform
