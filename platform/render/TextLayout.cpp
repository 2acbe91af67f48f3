/*
 * Splits styled runs into lines by taking one word at a time, together with the spaces before it.
 * Each chunk joins the current line, moves to a new one without its spaces, or is cut between
 * characters when the word alone is too wide. The returned pieces point at the caller's runs, so
 * those must outlive the lines.
 */
#include "platform/render/TextLayout.h"

namespace platform {
namespace {

struct Builder {
    const TextLayout::Measure& measure;
    float maxWidth;
    // Starts with one empty line, so back() is valid and empty input still yields a line.
    std::vector<TextLine> lines{TextLine{}};

    void Append(const TextRun& run, std::string_view text) {
        if (text.empty()) return;
        TextLine& line = lines.back();
        if (!line.pieces.empty() && line.pieces.back().run == &run) {
            TextPiece& last = line.pieces.back();
            // The joined text is measured again as a whole, since the widths of its parts need not
            // add up to it.
            last.text += text;
            last.width = measure(run, last.text);
        } else {
            line.pieces.push_back({std::string(text), &run, line.width, measure(run, text)});
        }
        line.width = line.pieces.back().x + line.pieces.back().width;
    }
    void NewLine() { lines.push_back({}); }
    bool Fits(const TextRun& run, std::string_view word) const {
        if (maxWidth <= 0 || lines.back().pieces.empty()) return true;
        const TextLine& line = lines.back();
        float width = line.width + measure(run, word);
        // A run continuing the last piece measures as one (kerning across the join).
        if (line.pieces.back().run == &run)
            width =
                line.pieces.back().x + measure(run, line.pieces.back().text + std::string(word));
        return width <= maxWidth;
    }
    /// A word wider than the whole line gets lines of its own, cut between characters.
    void AppendLongWord(const TextRun& run, std::string_view word) {
        if (!lines.back().pieces.empty()) NewLine();
        size_t start = 0, end = 0;
        while (end < word.size()) {
            size_t next = end + 1;
            // Steps over UTF-8 continuation bytes so that a cut never splits a character.
            while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80)
                ++next;
            // With 10-pixel characters and a limit of 30, "abcdefg" becomes abc, def and g.
            // Requiring end > start keeps at least one character per line, even one that is too
            // wide by itself.
            if (end > start && measure(run, word.substr(start, next - start)) > maxWidth) {
                Append(run, word.substr(start, end - start));
                NewLine();
                start = end;
            }
            end = next;
        }
        // The remainder stays on an open line, so following text can continue after it.
        Append(run, word.substr(start));
    }
};

}  // namespace

std::vector<TextLine> TextLayout::Lines(const std::vector<TextRun>& runs, float maxWidth,
                                        const Measure& measure) {
    Builder out{measure, maxWidth};
    for (const TextRun& run : runs) {
        std::string_view rest(run.text);
        while (!rest.empty()) {
            if (rest.front() == '\n') {
                out.NewLine();
                rest.remove_prefix(1);
                continue;
            }
            // A word with the spaces before it: wrapping drops those spaces at a line start.
            size_t spaces = 0;
            while (spaces < rest.size() && rest[spaces] == ' ')
                ++spaces;
            size_t end = spaces;
            while (end < rest.size() && rest[end] != ' ' && rest[end] != '\n')
                ++end;
            const std::string_view chunk = rest.substr(0, end);
            const std::string_view word = rest.substr(spaces, end - spaces);
            rest.remove_prefix(end);
            if (maxWidth > 0 && measure(run, word) > maxWidth) {
                out.AppendLongWord(run, word);
            } else if (out.Fits(run, chunk)) {
                out.Append(run, chunk);
            } else {
                // With 10-pixel characters and a limit of 40, "ab cd" would be 50 wide, so cd
                // starts the next line without its space.
                out.NewLine();
                out.Append(run, word);
            }
        }
    }
    return out.lines;
}

}  // namespace platform
