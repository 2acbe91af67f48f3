/*
 * Answers questions about a canvas's scale, sorting order and visibility by walking up the
 * transform hierarchy. Of does the basic search, and the other queries climb from canvas to canvas
 * through parentCanvas. Nothing is cached here, so a changed parent counts from the next call.
 */
#include "platform/widgets/Canvas.h"

#include "platform/engine/GameObject.h"
#include "platform/prefabs/ComponentRegistry.h"

#include <cmath>

namespace platform {

Canvas* Canvas::parentCanvas() const {
    // The search starts one level up because Of also looks at the object it is given and would
    // find this canvas itself.
    const Transform* up = transform().parent();
    return up ? Of(up->gameObject()) : nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* top = this;
    while (Canvas* above = top->parentCanvas())
        top = above;
    return top;
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const GameObject* o = &object; o;) {
        if (auto* canvas = o->GetComponent<Canvas>()) return canvas;
        const Transform* up = o->transform().parent();
        o = up ? &up->gameObject() : nullptr;
    }
    return nullptr;
}

float Canvas::ScaleFactorFor(Vector2 screen) const {
    if (const Canvas* above = parentCanvas()) return above->ScaleFactorFor(screen);
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::fmin(std::fmax(matchWidthOrHeight, 0.0f), 1.0f);
    // Blending logarithms keeps doubling and halving symmetric. With a 720x1280 reference and a
    // 1440x1280 screen the logs are 1 and 0: match 0 gives a scale of 2, match 1 gives 1, and 0.5
    // gives about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

int Canvas::EffectiveSortingOrder() const {
    const Canvas* above = parentCanvas();
    // A nested canvas that does not override has its own sortingOrder ignored.
    if (!above || overrideSorting) return sortingOrder;
    return above->EffectiveSortingOrder();
}

bool Canvas::IsDrawn() const {
    if (!enabled() || IsDestroyed() || !gameObject().ActiveInHierarchy()) return false;
    const Canvas* above = parentCanvas();
    return !above || above->IsDrawn();
}

KV_REGISTER_COMPONENT(Canvas, f.Field("sortingOrder", &Canvas::sortingOrder),
                      f.Field("overrideSorting", &Canvas::overrideSorting),
                      f.Field("scaleMode", &Canvas::scaleMode),
                      f.Field("referenceResolution", &Canvas::referenceResolution),
                      f.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight),
                      f.Field("scaleFactor", &Canvas::scaleFactor));

}  // namespace platform
