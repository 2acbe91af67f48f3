#pragma once
// Base of everything the UI draws (Text, Image, RawImage): a colour, and whether the pointer
// can hit it. The renderer multiplies the colour by the tint (set by a Selectable that targets
// this graphic: pressed, disabled) and by the alpha of the canvas groups above.
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/prefabs/FieldTable.h"

#include <string>

namespace platform {

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;    ///< the pointer can hit it
    Color tint = Color::White();  ///< driven by a Selectable's state, not set by templates
    /// A look of the UI theme (data/ui/theme.json: "panel", "primaryButton", "title") the
    /// renderer draws it with; empty: its own colour only.
    std::string style;

    /// The colour as drawn, before the canvas groups' alpha.
    Color DrawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }

    template <typename T>
    static void Fields(FieldTable<T>& f) {
        f.Field("color", &Graphic::color);
        f.Field("raycastTarget", &Graphic::raycastTarget);
        f.Field("style", &Graphic::style);
    }
};

}  // namespace platform
