#pragma once
// A whole texture (a downloaded picture, a video frame) shown through a window of it: uvRect
// in texture fractions, moved to scroll.
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Rect.h"

#include <string>
#include <utility>

namespace platform {

class RawImage : public Graphic {
public:
    std::string texture;  ///< a file of the content or the data folder; empty: plain colour
    Rect uvRect{0, 0, 1, 1};

    void SetTexture(std::string path) { texture = std::move(path); }
};

}  // namespace platform
