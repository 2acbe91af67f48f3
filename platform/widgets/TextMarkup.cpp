/*
 * Splits a label's source into runs of one style. Tokenize cuts it into literals and well-formed
 * tags, Pair marks the tags that match, and Parse walks the tokens with a stack of styles,
 * applying paired tags and keeping the others as text. Tokens hold byte offsets rather than
 * copies, so each step must work on the same source string. Bad markup raises no error: what fails
 * to be a tag at some step ends as literal text.
 */
#include "platform/widgets/TextMarkup.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <utility>

namespace platform {
namespace {

enum class TagKind { Color, Bold, Italic };

// One piece of the source; tag means nothing for a Literal, and color is read only for an opening
// Color tag.
struct Token {
    enum class Kind { Literal, Open, Close } kind = Kind::Literal;
    TagKind tag = TagKind::Bold;
    Color color;
    size_t begin = 0, end = 0;  ///< bytes of the source
    bool paired = false;
};

struct NamedColor {
    std::string_view name;
    uint32_t rgba;
};

// The colour names of the phone's text markup (note green is #008000, lime is #00FF00).
constexpr std::array<NamedColor, 22> NAMED_COLORS{{
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},  {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},     {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},  {"grey", 0x808080ff},
    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},   {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff},    {"navy", 0x000080ff},   {"olive", 0x808000ff},
    {"orange", 0xffa500ff},    {"purple", 0x800080ff}, {"red", 0xff0000ff},
    {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},   {"white", 0xffffffff},
    {"yellow", 0xffff00ff},
}};

// Red sits in the top byte and alpha in the lowest: 0xffa500ff gives 1, 0.647, 0, 1.
Color FromRgba(uint32_t rgba) {
    auto channel = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xff) / 255; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only a is lowered, so b must be lower case already, as the table's names are. The cast matters
// because tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

/// A tag starting at `at` (a '<'), or nothing when the text there is not one.
std::optional<Token> ReadTag(std::string_view text, size_t at) {
    // Whichever bracket comes first decides: in "<x <b>" the second '<' ends the attempt at the
    // first, and Tokenize tries again from the second.
    const size_t close = text.find_first_of("<>", at + 1);
    if (close == std::string_view::npos || text[close] != '>') return std::nullopt;
    const std::string_view inner = text.substr(at + 1, close - at - 1);
    Token token;
    token.begin = at;
    token.end = close + 1;
    if (inner == "b" || inner == "i") {
        token.kind = Token::Kind::Open;
        token.tag = inner == "b" ? TagKind::Bold : TagKind::Italic;
        return token;
    }
    if (inner == "/b" || inner == "/i" || inner == "/color") {
        token.kind = Token::Kind::Close;
        token.tag = inner == "/b"   ? TagKind::Bold
                    : inner == "/i" ? TagKind::Italic
                                    : TagKind::Color;
        return token;
    }
    constexpr std::string_view COLOR = "color=";
    if (!inner.starts_with(COLOR)) return std::nullopt;
    std::string_view value = inner.substr(COLOR.size());
    // The size check keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    const auto color = TextMarkup::ParseColor(value);
    if (!color) return std::nullopt;
    token.kind = Token::Kind::Open;
    token.tag = TagKind::Color;
    token.color = *color;
    return token;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t literalStart = 0;
    for (size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        auto tag = ReadTag(text, i);
        // The rejected bracket stays in the pending literal, because literalStart does not move.
        if (!tag) continue;
        if (i > literalStart) tokens.push_back({Token::Kind::Literal, {}, {}, literalStart, i});
        tokens.push_back(*tag);
        literalStart = tag->end;
        // The loop searches from i + 1, which is then the first byte after the tag.
        i = tag->end - 1;
    }
    if (literalStart < text.size())
        tokens.push_back({Token::Kind::Literal, {}, {}, literalStart, text.size()});
    return tokens;
}

/// Marks the tags that open and close in the right order.
void Pair(std::vector<Token>& tokens) {
    // Indices of opening tags still waiting. A closing tag is compared with the top one only: in
    // "<b><i>x</b>" it meets the i, so no tag pairs and all is shown as written.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.kind == Token::Kind::Open) {
            open.push_back(i);
        } else if (t.kind == Token::Kind::Close && !open.empty() &&
                   tokens[open.back()].tag == t.tag) {
            t.paired = tokens[open.back()].paired = true;
            open.pop_back();
        }
    }
}

void Append(std::vector<TextRun>& runs, std::string_view text, const TextMarkup::Style& style) {
    if (text.empty()) return;
    if (!runs.empty()) {
        TextRun& last = runs.back();
        // Merging matters after unpaired tags, whose text arrives as separate tokens in the
        // surrounding style.
        if (last.color == style.color && last.bold == style.bold && last.italic == style.italic) {
            last.text.append(text);
            return;
        }
    }
    runs.push_back({std::string(text), style.color, style.bold, style.italic});
}

}  // namespace

std::optional<Color> TextMarkup::ParseColor(std::string_view value) {
    if (value.starts_with('#')) {
        const std::string_view hex = value.substr(1);
        // At most eight digits pass, so the value fits 32 bits.
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        uint32_t rgba = 0;
        for (char c : hex) {
            const int digit = HexValue(c);
            if (digit < 0) return std::nullopt;
            rgba = rgba * 16 + static_cast<uint32_t>(digit);
        }
        // Six digits mean opaque: ff8000 becomes ff8000ff.
        if (hex.size() == 6) rgba = rgba << 8 | 0xff;
        return FromRgba(rgba);
    }
    for (const NamedColor& named : NAMED_COLORS)
        if (EqualsIgnoringCase(value, named.name)) return FromRgba(named.rgba);
    return std::nullopt;
}

std::vector<TextRun> TextMarkup::Parse(std::string_view text, Style base) {
    std::vector<Token> tokens = Tokenize(text);
    Pair(tokens);
    std::vector<TextRun> runs;
    // The base stays at the bottom: paired tags nest, so each pop removes a style that its opening
    // tag pushed.
    std::vector<Style> styles{base};
    for (const Token& t : tokens) {
        const std::string_view source = text.substr(t.begin, t.end - t.begin);
        if (t.kind == Token::Kind::Literal || !t.paired) {
            Append(runs, source, styles.back());
        } else if (t.kind == Token::Kind::Open) {
            // Starts from the enclosing style, so italic inside bold is both, and the later pop
            // brings the outer style back.
            Style next = styles.back();
            if (t.tag == TagKind::Color) next.color = t.color;
            if (t.tag == TagKind::Bold) next.bold = true;
            if (t.tag == TagKind::Italic) next.italic = true;
            styles.push_back(next);
        } else {
            styles.pop_back();
        }
    }
    return runs;
}

std::string TextMarkup::Strip(std::string_view text) {
    std::string out;
    for (const TextRun& run : Parse(text, {}))
        out += run.text;
    return out;
}

}  // namespace platform
