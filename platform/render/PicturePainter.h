#pragma once
// Paints into a picture in memory, without the GPU: pictures of the content scaled into a
// rectangle and one line of text. What a poster made for sharing needs, headless or not.
#include "platform/engine/Color.h"
#include "platform/render/Picture.h"
#include "platform/widgets/Rect.h"

#include <filesystem>
#include <string_view>

namespace platform {

class PicturePainter {
public:
    /// A PNG or JPEG of the content folder (or an absolute path, or a file of the data
    /// folder); empty (logged) when it cannot be read.
    static Picture Load(std::string_view path);
    /// Blends `source` scaled into `area` (pixels from the top left) over `target`.
    static void Draw(Picture& target, const Picture& source, Rect area);
    /// One line of `text` (UTF-8), `pixels` high, centred in `area`, in the theme font `font`
    /// ("regular", "bold"); nothing (logged) when the font cannot be opened.
    static void DrawText(Picture& target, std::string_view text, std::string_view font, int pixels,
                         Rect area, Color color);
};

}  // namespace platform
