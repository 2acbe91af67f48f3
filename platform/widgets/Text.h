#pragma once
// A text label. With richText on, the colour markup of TextMarkup applies, and Runs() gives
// what the renderer draws: the text split into runs with their colours.
#include "platform/widgets/Graphic.h"
#include "platform/widgets/TextAnchor.h"
#include "platform/widgets/TextRun.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
constexpr std::array<std::string_view, 4> FONT_STYLE_NAMES{"Normal", "Bold", "Italic",
                                                           "BoldAndItalic"};
constexpr const auto& PrefabEnumNames(FontStyle) {
    return FONT_STYLE_NAMES;
}

class Text : public Graphic {
public:
    Text() { color = Color::Black(); }

    std::string text;   ///< UTF-8, with markup when richText
    std::string font;   ///< a font file of the content ("fonts/Main.ttf"); empty: the default
    int fontSize = 14;  ///< canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;

    void SetText(std::string value) { text = std::move(value); }

    /// The runs to draw; recomputed only when the text or its style changed.
    const std::vector<TextRun>& Runs() const;
    /// What a reader sees: the text without the markup that applies.
    std::string PlainText() const;

    /// The height in canvas units the text takes at a width in canvas units: the renderer's
    /// measure (its fonts and line breaks) when one is installed, else an estimate from the
    /// font size (headless runs draw nothing, so only the layout's order matters there).
    float PreferredHeight(float widthUnits) const;
    using HeightMeasure = std::function<float(const Text& text, float widthUnits)>;
    /// The renderer installs its measure; an empty one restores the estimate.
    static void SetHeightMeasure(HeightMeasure measure);

private:
    struct Parsed {
        std::string text;
        Color color;
        FontStyle fontStyle = FontStyle::Normal;
        bool richText = true;
        bool valid = false;
    };
    mutable Parsed parsedFrom;
    mutable std::vector<TextRun> runs;
};

}  // namespace platform
