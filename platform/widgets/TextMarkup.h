#pragma once
// The text markup of labels: <color=#RRGGBB>, <color=#RRGGBBAA> or a colour name
// (<color=red>) up to </color>, <b>...</b> and <i>...</i>, nested. A tag counts only when it
// is closed in the right order; anything else (an unknown tag, a bad colour, an unclosed or
// stray tag) is shown as written, so no text can break a label.
#include "platform/engine/Color.h"
#include "platform/widgets/TextRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TextMarkup {
public:
    struct Style {
        Color color = Color::Black();
        bool bold = false;
        bool italic = false;
    };

    /// Runs in order; neighbours with the same style are merged; no empty runs.
    static std::vector<TextRun> Parse(std::string_view text, Style base);
    /// The text as shown, without the tags that count.
    static std::string Strip(std::string_view text);
    /// "#RRGGBB", "#RRGGBBAA" (hex digits in any case) or a name of the markup's colour table.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace platform
