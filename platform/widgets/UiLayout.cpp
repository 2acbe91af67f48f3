/*
 * Walks the scenes depth first, computes a placement for each visited widget and fills the draw
 * list with one batch per canvas that sorts on its own. Walker hands a State (placement, alpha,
 * batch, scale) down from parent to child by copy, so siblings don't affect each other. On each
 * object the order is fit, place, list the graphic, tint, arrange the children, then visit them,
 * as children are placed from what their parent settled. Run sorts the batches only after both
 * scenes are walked; PlacementOf and FractionOf read the placements the walk stored.
 */
#include "platform/widgets/UiLayout.h"

#include "platform/engine/Engine.h"
#include "platform/engine/FrameProfiler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/UiKinds.h"

#include <algorithm>

namespace platform {
namespace {

/// The UI components of one object, found in one pass over its components.
struct Parts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    const CanvasGroup* group = nullptr;  ///< enabled only, as the rest below
    Graphic* graphic = nullptr;
    const LayoutGroup* layout = nullptr;
    const ContentSizeFitter* fitter = nullptr;
    bool selectable = false;
};

template <typename T>
void Take(Component* c, uint16_t kind, T*& slot, bool needEnabled = true) {
    // The first match wins, but a disabled component leaves the slot open for a later enabled one.
    if (slot) return;
    T* t = UiKinds::As<T>(c, kind);
    if (t && (!needEnabled || t->enabled())) slot = t;
}

Parts Classify(const GameObject& object) {
    Parts p;
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        const uint16_t kind = UiKinds::Of(*c);
        if (kind == 0 || c->IsDestroyed()) continue;
        // Rect and canvas are taken even when disabled: Visit must see a disabled canvas in order
        // to stop at it.
        Take(c, kind, p.rect, false);
        Take(c, kind, p.canvas, false);
        Take(c, kind, p.group);
        Take(c, kind, p.graphic);
        Take(c, kind, p.layout);
        Take(c, kind, p.fitter);
        // Enabled or not, so a disabled selectable still has its tint brought up to date.
        p.selectable = p.selectable || (kind & UiKinds::SELECTABLE);
    }
    return p;
}

// The translation is left at zero: an object without a RectTransform shares its parent's origin,
// and its local position is ignored.
Affine2D OwnRotationAndScale(const Transform& t) {
    return Affine2D::TRS({}, RectTransform::ViewAxisDegrees(t.localRotation),
                         {t.localScale.x, t.localScale.y});
}

class Walker {
public:
    Walker(Vector2 screenPixels, UiDrawList& list) : screen(screenPixels), out(list) {}

    void VisitRoots(const Scene& scene) {
        for (GameObject* root : scene.GetRootGameObjects())
            Visit(*root, nullptr);
    }

private:
    struct State {
        UiPlacement placement;
        float alpha = 1;
        // An index, not a pointer, because the vector of batches grows during the walk.
        int batch = -1;  ///< -1: not drawn
        float scale = 1;
    };

    int NewBatch(Canvas& canvas, float scale) {
        out.batches.push_back({&canvas, canvas.sortingOrder, scale, {}});
        return static_cast<int>(out.batches.size() - 1);
    }

    State RootCanvas(const Parts& p) {
        State s;
        s.scale = p.canvas->ScaleFactorFor(screen);
        // The canvas space is centred on the screen. With 1080 x 1920 pixels and scale 3 the units
        // are 360 x 640 and the rectangle starts at (-180, -320); that corner maps to pixel (0,
        // 0), and the origin to (540, 960).
        const Vector2 units = screen / s.scale;
        s.placement.toScreen =
            Affine2D::Translation(screen / 2) * Affine2D::Scaling({s.scale, s.scale});
        s.placement.rect = {-units.x / 2, -units.y / 2, units.x, units.y};
        if (p.rect) {
            // The root's size follows the screen, so a sizeDelta set elsewhere is overwritten on
            // each run.
            p.rect->sizeDelta = units;
            p.rect->SetPlacement(s.placement);
        }
        if (p.canvas->enabled()) s.batch = NewBatch(*p.canvas, s.scale);
        return s;
    }

    State Child(GameObject& object, const Parts& p, const State& parent) {
        State s = parent;
        if (p.rect) {
            // Fitted before it is placed, so PlaceIn works from the fitted rectangle.
            if (p.fitter) p.fitter->Fit(*p.rect, parent.placement.rect.size());
            s.placement = p.rect->PlaceIn(parent.placement);
            p.rect->SetPlacement(s.placement);
        } else {
            // Only the map changes; the parent's rectangle is inherited, so children below still
            // lay out against it.
            s.placement.toScreen =
                parent.placement.toScreen * OwnRotationAndScale(object.transform());
        }
        // Without overrideSorting a nested canvas adds its graphics to the batch it inherited.
        // Under a parent that is not drawn it opens none.
        if (p.canvas && p.canvas->enabled() && p.canvas->overrideSorting && s.batch >= 0)
            s.batch = NewBatch(*p.canvas, s.scale);
        return s;
    }

    void Visit(GameObject& object, const State* parent) {
        if (!object.activeSelf() || object.IsDestroyed()) return;
        const Parts p = Classify(object);
        // Above the first canvas there is nothing to lay out in, so the walk just looks further
        // down.
        if (!parent && !p.canvas) return VisitChildren(object, nullptr);
        State s = parent ? Child(object, p, *parent) : RootCanvas(p);
        if (p.canvas) {
            // Set before the enabled test, so a hidden canvas has a current placement itself even
            // though its contents don't.
            p.canvas->SetPlacement(s.placement);
            // A hidden canvas is laid out when it is shown again: it costs nothing meanwhile.
            if (!p.canvas->enabled()) return;
        }
        // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25, or 0.5 when the inner group
        // ignores its parents.
        if (p.group)
            s.alpha = p.group->ignoreParentGroups ? p.group->alpha : s.alpha * p.group->alpha;
        // Listed before the children are visited, so within a batch a child comes after its parent
        // and is drawn over it.
        if (p.graphic && s.batch >= 0)
            out.batches[static_cast<size_t>(s.batch)].items.push_back(
                {p.graphic, s.placement, s.alpha});
        if (p.selectable) Tint(object);
        // Must come before the children are visited, or they would be placed from the previous
        // arrangement.
        if (p.layout) p.layout->Arrange(s.placement.rect);
        VisitChildren(object, &s);
    }

    void VisitChildren(GameObject& object, const State* state) {
        const Transform& t = object.transform();
        for (size_t i = 0; i < t.childCount(); ++i)
            Visit(t.GetChild(i)->gameObject(), state);
    }

    static void Tint(const GameObject& object) {
        for (const auto& owned : object.components())
            if (auto* s = UiKinds::As<Selectable>(owned.get()); s && s->targetGraphic)
                s->targetGraphic->tint = s->StateTint();
    }

    Vector2 screen;
    UiDrawList& out;
};

}  // namespace

void UiLayout::Run(Engine& engine, Vector2 screenPixels, UiDrawList& out) {
    KV_PROFILE_SCOPE("UiLayout::Run");
    out.batches.clear();
    Walker walker(screenPixels, out);
    walker.VisitRoots(engine.scenes.ActiveScene());
    walker.VisitRoots(engine.scenes.PersistentScene());
    // Stable, so batches of equal order keep the walk's order, with persistent objects after those
    // of the active scene. Sorting breaks the indices held in State, which is why it waits until
    // the walk is over.
    std::stable_sort(out.batches.begin(), out.batches.end(),
                     [](const UiCanvasBatch& a, const UiCanvasBatch& b) {
                         return a.sortingOrder < b.sortingOrder;
                     });
}

std::optional<UiPlacement> UiLayout::PlacementOf(const GameObject& object) {
    if (const auto* rect = object.GetComponent<RectTransform>()) {
        // A RectTransform not yet laid out gives nothing; it does not fall back to its parent's
        // placement.
        if (rect->IsLaidOut()) return rect->placement();
        return std::nullopt;
    }
    if (const auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsLaidOut())
        return canvas->placement();
    const Transform* up = object.transform().parent();
    if (!up) return std::nullopt;
    // Climbs to the nearest ancestor with a placement, then applies each plain object's rotation
    // and scale on the way back down, as Walker::Child does.
    auto placement = PlacementOf(up->gameObject());
    if (placement)
        placement->toScreen = placement->toScreen * OwnRotationAndScale(object.transform());
    return placement;
}

std::optional<Vector2> UiLayout::FractionOf(const GameObject& object, Vector2 screenPoint) {
    const auto placement = PlacementOf(object);
    if (!placement) return std::nullopt;
    const auto local = placement->ScreenToLocal(screenPoint);
    const Rect& r = placement->rect;
    // A map that can't be inverted has no local point, and an empty rectangle would divide by
    // zero.
    if (!local || r.width <= 0 || r.height <= 0) return std::nullopt;
    // With r.x = -50 and width 200, local x 100 gives 150 / 200 = 0.75, and local x 200 gives
    // 1.25, beyond the right edge.
    return Vector2{(local->x - r.x) / r.width, (local->y - r.y) / r.height};
}

}  // namespace platform
