#pragma once
// One named look of the theme ("panel", "primaryButton", "title"): what a widget carrying that
// style name is drawn with. Values a style leaves out stay as the widget has them.
#include "platform/engine/Color.h"

#include <optional>
#include <string>

namespace platform {

struct UiLook {
    std::optional<Color> color;       ///< fill of an image, colour of a text
    std::optional<Color> gradientTo;  ///< an image's fill at its bottom edge; none: flat
    float cornerRadius = 0;           ///< canvas units
    float borderWidth = 0;            ///< canvas units; 0: no border
    Color borderColor = Color::Clear();
    float shadow = 0;  ///< canvas units of soft drop shadow below; 0: none
    Color shadowColor{0, 0, 0, 0.35f};
    std::optional<Color> pressedColor;   ///< fill while the widget on its object is pressed
    std::optional<Color> disabledColor;  ///< fill while it is not interactable
    std::string font;                    ///< a font name of the theme ("bold") or a file
    int fontSize = 0;                    ///< canvas units; 0: the widget's own
};

}  // namespace platform
