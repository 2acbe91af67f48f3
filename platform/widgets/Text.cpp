/*
 * Turns a label's string into styled runs and works out how tall it will be. Runs caches its
 * result next to a copy of the inputs it came from, and PlainText joins those runs.
 * PreferredHeight hands over to the one measure shared by all labels, if installed, and otherwise
 * counts lines over the plain text.
 */
#include "platform/widgets/Text.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/TextMarkup.h"
#include "platform/widgets/Utf8.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

Text::HeightMeasure& InstalledMeasure() {
    // Built on first use, so a measure can be installed even during static initialization.
    static Text::HeightMeasure measure;
    return measure;
}

/// Average glyph width and line height of a sans font, in font sizes.
constexpr float ESTIMATED_CHARACTER_WIDTH = 0.55f;
constexpr float ESTIMATED_LINE_HEIGHT = 1.2f;

}  // namespace

void Text::SetHeightMeasure(HeightMeasure measure) {
    InstalledMeasure() = std::move(measure);
}

float Text::PreferredHeight(float widthUnits) const {
    if (const HeightMeasure& measure = InstalledMeasure()) return measure(*this, widthUnits);
    const std::string plain = PlainText();
    if (plain.empty()) return 0;
    const float size = static_cast<float>(fontSize);
    // At size 20 a character counts 11 units, so a width of 115 holds 10; 25 characters then take
    // 3 lines, 72 units high.
    const float perLine =
        std::max(1.0f, std::floor(widthUnits / (size * ESTIMATED_CHARACTER_WIDTH)));
    float lines = 0;
    size_t start = 0;
    // Start may equal the size, so that text ending in a newline counts its empty last line too.
    while (start <= plain.size()) {
        const size_t end = std::min(plain.find('\n', start), plain.size());
        const auto characters = static_cast<float>(utf8::Length(plain.substr(start, end - start)));
        lines += std::max(1.0f, std::ceil(characters / perLine));
        start = end + 1;
    }
    return lines * size * ESTIMATED_LINE_HEIGHT;
}

const std::vector<TextRun>& Text::Runs() const {
    // The fields are public and can change without a setter, so the inputs themselves are
    // compared. The vector behind the returned reference is overwritten by the next reparse.
    if (parsedFrom.valid && parsedFrom.text == text && parsedFrom.color == color &&
        parsedFrom.fontStyle == fontStyle && parsedFrom.richText == richText)
        return runs;
    const bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    const bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    if (richText) {
        runs = TextMarkup::Parse(text, {color, bold, italic});
    } else {
        runs.clear();
        if (!text.empty()) runs.push_back({text, color, bold, italic});
    }
    parsedFrom = {text, color, fontStyle, richText, true};
    return runs;
}

std::string Text::PlainText() const {
    std::string out;
    for (const TextRun& run : Runs())
        out += run.text;
    return out;
}

KV_REGISTER_COMPONENT(Text, Graphic::Fields(f), f.Field("text", &Text::text),
                      f.Field("font", &Text::font), f.Field("fontSize", &Text::fontSize),
                      f.Field("fontStyle", &Text::fontStyle),
                      f.Field("alignment", &Text::alignment), f.Field("richText", &Text::richText));

}  // namespace platform
