#include "platform/widgets/Text.h"

#include "platform/prefabs/ComponentRegistry.h"
#include "platform/widgets/TextMarkup.h"

namespace platform {

const std::vector<TextRun>& Text::Runs() const {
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
