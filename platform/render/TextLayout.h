#pragma once
// Breaks a label's runs into lines that fit its width: at spaces where it can, inside a word
// only when the word alone is too wide, and at every '\n'. Pure: the caller measures.
#include "platform/widgets/TextRun.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextPiece {
    std::string text;  ///< UTF-8
    const TextRun* run = nullptr;
    float x = 0;      ///< pixels from the line's left edge
    float width = 0;  ///< pixels
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;  ///< pixels
};

class TextLayout {
public:
    /// Width in pixels of `text` drawn in the style of `run`.
    using Measure = std::function<float(const TextRun& run, std::string_view text)>;

    /// `maxWidth` in pixels; 0 or less: no wrapping.
    static std::vector<TextLine> Lines(const std::vector<TextRun>& runs, float maxWidth,
                                       const Measure& measure);
};

}  // namespace platform
