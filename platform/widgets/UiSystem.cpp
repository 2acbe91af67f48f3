/*
 * Ties one UI to one engine: a static map finds the UI by its engine, and a Render-phase hook lays
 * it out and ends the input frame. Refresh runs the layout, lets scroll lists correct themselves,
 * then clips the draw list. HitAt takes the same path before it casts, so drawing and hits share
 * one list.
 */
#include "platform/widgets/UiSystem.h"

#include "platform/engine/Assert.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/UiClipping.h"
#include "platform/widgets/UiLayout.h"

#include <unordered_map>

namespace platform {
namespace {

std::unordered_map<const Engine*, UiSystem*>& Installed() {
    static std::unordered_map<const Engine*, UiSystem*> systems;
    return systems;
}

}  // namespace

UiSystem::UiSystem(Engine& engine, Options options)
    : host(engine),
      display(options.width, options.height),
      refreshEachFrame(options.refreshEachFrame) {
    KV_ASSERT(!Installed().contains(&engine), "one UI per engine");
    Installed()[&engine] = this;
    frameHook = engine.AddHook(EnginePhase::Render, [this] {
        if (refreshEachFrame) Refresh();
        pointer.EndFrame();
    });
}

UiSystem::~UiSystem() {
    // The hook captures this, so it has to go before the object does.
    host.RemoveHook(frameHook);
    auto it = Installed().find(&host);
    // Erases the entry only when it is its own, so another UI registered for the engine keeps its
    // place.
    if (it != Installed().end() && it->second == this) Installed().erase(it);
}

UiSystem* UiSystem::Of(const Engine& engine) {
    auto it = Installed().find(&engine);
    return it == Installed().end() ? nullptr : it->second;
}

UiSystem* UiSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? Of(*engine) : nullptr;
}

void UiSystem::Refresh() {
    KV_PROFILE_SCOPE("UiSystem::Refresh");
    UiLayout::Run(host, display.size(), list);
    // A list whose content changed size moves back into place before anything is drawn or hit.
    bool moved = false;
    // AfterLayout stands left of ||, so a list still gets its call once moved is true.
    for (ScrollRect* scroll : ScrollRect::LiveIn(host))
        moved = scroll->AfterLayout() || moved;
    if (moved) {
        // The second round ignores the results, which caps a refresh at two layouts.
        UiLayout::Run(host, display.size(), list);
        for (ScrollRect* scroll : ScrollRect::LiveIn(host))
            scroll->AfterLayout();
    }
    UiClipping::Apply(RectMask2D::LiveIn(host), list);
}

std::optional<UiHit> UiSystem::HitAt(Vector2 screenPoint) {
    Refresh();
    return UiRaycaster::Raycast(list, screenPoint);
}

}  // namespace platform
