#pragma once
// What the UI draws this frame, bottom first: one batch per root canvas (and per nested canvas
// that overrides sorting), ordered by sorting order, then hierarchy order; inside a batch the
// graphics in hierarchy order (parents before children). Built by UiSystem::Refresh; the
// pointers hold until the objects change (the end of the frame at the latest). A graphic is
// drawn in graphic->DrawColor() (a Text's runs: each run's colour times the tint) times the
// item's alpha, over the quad of its placement, and only inside its clip when it has one (the
// RectMask2Ds above it; a graphic entirely outside its clip is not in the list).
#include "platform/widgets/UiPlacement.h"

#include <vector>

namespace platform {

class Canvas;
class Graphic;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    UiPlacement placement;
    float alpha = 1;  ///< of the canvas groups above; the renderer multiplies the colour by it
    bool clipped = false;
    Rect clip;  ///< screen pixels (origin lower left), when clipped
};

struct UiCanvasBatch {
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    float scaleFactor = 1;  ///< pixels per canvas unit (font sizes are in units)
    std::vector<UiDrawItem> items;
};

struct UiDrawList {
    std::vector<UiCanvasBatch> batches;

    size_t ItemCount() const {
        size_t n = 0;
        for (const UiCanvasBatch& b : batches)
            n += b.items.size();
        return n;
    }
};

}  // namespace platform
